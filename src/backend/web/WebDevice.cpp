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
// The link is made against the page's own address, wherever the game is served from.
EM_JS(int, jsShareLink, (const char* fragment), {
  var link = location.href.split("#")[0] + "#" + UTF8ToString(fragment);
  window.kitesLastShared = link;
  if (navigator.share) {
    navigator.share({title: document.title, url: link}).catch(function() {});
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(link).catch(function() {});
    return 2;
  }
  return 0;
});
// Replaced, not added: Back then leads where it led before the link was opened.
EM_JS(void, jsOpenOwnGame, (), {
  location.replace(location.href.split("#")[0]);
});
// clang-format on

}  // namespace

void WebDevice::vibrate() {
  if (!jsVibrate(250)) log::info("vibrate");
}

bool WebDevice::networkReachable() const { return !offline_ && jsOnline(); }

bool WebDevice::shareText(const std::string& text) {
  const size_t hash = text.find('#');
  const std::string fragment = hash == std::string::npos ? text : text.substr(hash + 1);
  const int how = jsShareLink(fragment.c_str());
  if (how == 0) {
    log::error("this browser can neither share nor copy; the link: " + text);
    return false;
  }
  log::info(std::string(how == 1 ? "handed to the share sheet: " : "copied to the clipboard: ") +
            fragment);
  return true;
}

bool WebDevice::openOwnGame() {
  jsOpenOwnGame();
  return true;
}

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
