#include "backend/web/WebDevice.h"

#include <emscripten/emscripten.h>

#include "backend/sdl/SdlDevice.h"
#include "platform/Log.h"

namespace eng {

namespace {

// clang-format off
EM_JS(int, jsVibrate, (int ms), {
  return (navigator.vibrate && navigator.vibrate(ms)) ? 1 : 0;
});

EM_JS(int, jsOnline, (), {
  return navigator.onLine === false ? 0 : 1;
});

EM_JS(int, jsOpenTab, (const char* url), {
  var tab = window.open(UTF8ToString(url), "_blank", "noopener");
  return tab === null ? 0 : 1;
});
// clang-format on

}  // namespace

void WebDevice::vibrate() {
  if (!jsVibrate(250)) log::info("vibrate");
}

bool WebDevice::networkReachable() const { return !offline_ && jsOnline(); }

void WebDevice::openUrl(const std::string& url) {
  if (!SdlDevice::allowedUrl(url)) {
    log::error("link refused: " + url);
    return;
  }
  log::info("open link " + url);
  // noopener makes window.open return null even when the tab opened; a blocked
  // pop-up looks the same, so nothing more can be said.
  jsOpenTab(url.c_str());
}

}  // namespace eng
