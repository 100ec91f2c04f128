#include "backend/web/WebPage.h"

#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace eng::web {

void saveFiles();

namespace {

std::function<void(bool, bool)> gVisibility;
// Typed text and keys in the order they came. A key is pressed and released on the next
// frame (the interface misses a key that goes down and up between two frames), and what
// came after it waits for that.
struct Edit {
  std::string text;
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
};
std::deque<Edit> gEdits;
SDL_Scancode gRelease = SDL_SCANCODE_UNKNOWN;
// Whether the interface has read its keys since the last press or release. The interface
// reads them only in frames it draws, and a slow page runs several game frames to one
// draw, or a poll with no frame at all: a key pressed and released before the interface
// looked would be lost, and the keys after it would reach the field out of step.
bool gKeySeen = true;

// SDL copies the event into its queue, so a local variable is enough.
void pushKey(Uint32 type, SDL_Scancode key) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.scancode = key;
  ev.key.keysym.sym = SDL_GetKeyFromScancode(key);
  SDL_PushEvent(&ev);
}

// The game is in the background while the tab is hidden or the phone is held upright
// behind the page's hint to turn it.
bool gHidden = false, gUpright = false, gBackground = false;

// A hidden page may never run another frame, and a closing one will not: what going to
// the background committed is saved here and not at the next frame.
void updateBackground() {
  const bool background = gHidden || gUpright;
  if (background == gBackground || !gVisibility) return;
  gBackground = background;
  gVisibility(gHidden, gUpright);
  if (background) saveFiles();
}

void setHidden(bool hidden) {
  gHidden = hidden;
  updateBackground();
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* ev, void*) {
  setHidden(ev->hidden != 0);
  return EM_FALSE;
}

// clang-format off
EM_JS(void, jsSaveFiles, (), {
  if (Module.kitesSaveFolder) Module.kitesSave();
});

// preventScroll keeps the page from jumping to the input when it takes the focus.
EM_JS(void, jsShowKeyboard, (int show), {
  var input = document.getElementById("kites-text");
  if (!input) return;
  if (show) input.focus({preventScroll: true});
  else input.blur();
});

// A hidden probe padded by the insets: the browser resolves env() for it.
EM_JS(void, jsSafeArea, (float* out), {
  var probe = document.getElementById("kites-safe-area");
  if (!probe) {
    probe = document.createElement("div");
    probe.id = "kites-safe-area";
    probe.style.cssText = "position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;" +
        "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
        "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
    document.body.appendChild(probe);
  }
  var s = getComputedStyle(probe);
  var sides = [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(sides[i]) || 0;
});

EM_JS(void, jsFramesRun, (double frames), {
  Module.kitesFrames = frames;
  if (Module.kitesFirstFrameMs !== undefined) return;
  Module.kitesFirstFrameMs = performance.now();
  if (Module.onKitesFirstFrame) setTimeout(Module.onKitesFirstFrame, 0);
});

EM_JS(int, jsLaterFilesReady, (), {
  return !Module.kitesLaterFiles || Module.kitesLaterFiles() ? 1 : 0;
});

EM_JS(void, jsRunEnded, (int status), {
  Module.kitesExitStatus = status;
  if (Module.onKitesEnded) Module.onKitesEnded(status);
});
// clang-format on

}  // namespace

void pageSize(int& width, int& height) {
  width = EM_ASM_INT({ return window.innerWidth; });
  height = EM_ASM_INT({ return window.innerHeight; });
}

void safeArea(float& left, float& top, float& right, float& bottom) {
  float sides[4] = {0, 0, 0, 0};
  jsSafeArea(sides);
  left = sides[0];
  top = sides[1];
  right = sides[2];
  bottom = sides[3];
}

void onBackground(std::function<void(bool hidden, bool upright)> changed) {
  gVisibility = std::move(changed);
  gBackground = false;
  gUpright = EM_ASM_INT({ return Module.kitesUpright && Module.kitesUpright() ? 1 : 0; }) != 0;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE,
                                           gVisibility ? visibilityChanged : nullptr);
  updateBackground();
}

void saveFiles() { jsSaveFiles(); }

void showKeyboard(bool show) { jsShowKeyboard(show ? 1 : 0); }

void pumpKeyboard() {
  if (!gKeySeen) return;
  if (gRelease != SDL_SCANCODE_UNKNOWN) {
    pushKey(SDL_KEYUP, gRelease);
    gRelease = SDL_SCANCODE_UNKNOWN;
    gKeySeen = false;
    return;
  }
  while (!gEdits.empty()) {
    Edit edit = std::move(gEdits.front());
    gEdits.pop_front();
    if (edit.key != SDL_SCANCODE_UNKNOWN) {
      pushKey(SDL_KEYDOWN, edit.key);
      gRelease = edit.key;
      gKeySeen = false;
      return;
    }
    const std::string& text = edit.text;
    // SDL's text event holds 31 bytes: longer text goes in pieces cut between characters.
    size_t at = 0;
    while (at < text.size()) {
      size_t n = std::min<size_t>(text.size() - at, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
      while (n > 0 && at + n < text.size() &&
             (static_cast<unsigned char>(text[at + n]) & 0xc0) == 0x80)
        --n;
      SDL_Event ev{};
      ev.type = SDL_TEXTINPUT;
      std::memcpy(ev.text.text, text.data() + at, n);
      SDL_PushEvent(&ev);
      at += n;
    }
  }
}

void interfaceFrame() { gKeySeen = true; }

void framesRun(int64_t frames) { jsFramesRun(static_cast<double>(frames)); }

bool laterFilesReady() { return jsLaterFilesReady() != 0; }

void runEnded(int status) {
  log::info("run ended with status " + std::to_string(status));
  jsRunEnded(status);
}

}  // namespace eng::web

// Called from the page's JavaScript.
extern "C" {
EMSCRIPTEN_KEEPALIVE void kitesWebPageHidden() { eng::web::setHidden(true); }
EMSCRIPTEN_KEEPALIVE void kitesWebUpright(int upright) {
  eng::web::gUpright = upright != 0;
  eng::web::updateBackground();
}
EMSCRIPTEN_KEEPALIVE void kitesWebTyped(const char* text) {
  if (text && *text) eng::web::gEdits.push_back({text});
}
// 8 = backspace, 13 = enter, 27 = escape.
EMSCRIPTEN_KEEPALIVE void kitesWebKey(int code) {
  SDL_Scancode key = code == 8    ? SDL_SCANCODE_BACKSPACE
                     : code == 13 ? SDL_SCANCODE_RETURN
                     : code == 27 ? SDL_SCANCODE_ESCAPE
                                  : SDL_SCANCODE_UNKNOWN;
  if (key != SDL_SCANCODE_UNKNOWN) eng::web::gEdits.push_back({"", key});
}
}
