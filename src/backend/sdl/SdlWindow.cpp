/*
 * Turns SDL's window, input and GL context into the engine's window interface. open() builds the
 * object and openWindow() fills it step by step, so the destructor can release whatever a failed
 * start left behind. After that each pollEvents() call drains SDL's queue: an event goes first to
 * ImGui if its input side is running, then to the window's own handling of F11 and gamepads, and
 * last through translate() to the caller's handler. Rendering goes to the context made here, and
 * present() shows the result.
 */
#include "backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"

namespace eng {

namespace {

// Key names of Input.h; keys without a name there are left out.
std::string keyName(SDL_Keycode k) {
  // Letters and digits are named by their offset in a contiguous range: SDLK_c is 2 past SDLK_a,
  // so it gives "c".
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  // The offset counts from 0 but the names from 1: SDLK_F5 is 4 past SDLK_F1 and gives "f5".
  if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(k - SDLK_F1 + 1);
  switch (k) {
    case SDLK_SPACE:
      return "space";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "return";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_TAB:
      return "tab";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return "shift";
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return "ctrl";
    default:
      // The empty name marks a key the game has no use for; translate() drops the event on seeing
      // it.
      return "";
  }
}

// The mouse is pointer -1; SDL's finger ids are never negative on the systems we know,
// and any that are stay clear of the mouse.
int64_t fingerPointer(SDL_FingerID id) {
  // A negative id is shifted far down, so -1 becomes -1000001 and cannot be taken for the mouse.
  return id >= 0 ? static_cast<int64_t>(id) : static_cast<int64_t>(id) - 1000000;
}

using Kind = WindowEvent::Kind;

// The game's event for an SDL event; false for one the game does not hear.
bool translate(const SDL_Event& ev, WindowEvent& out) {
  // Fields of out may already be written when this returns false, so a caller may use out only
  // after true.
  switch (ev.type) {
    case SDL_QUIT:
      out.kind = Kind::kQuit;
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      out.kind = Kind::kBackground;
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      out.kind = Kind::kForeground;
      return true;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          out.kind = Kind::kQuit;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          out.kind = Kind::kMinimized;
          return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          out.kind = Kind::kRestored;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          out.kind = Kind::kExposed;
          return true;
        case SDL_WINDOWEVENT_LEAVE:
          out.kind = Kind::kPointerLeft;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.kind = Kind::kFocusLost;
          return true;
        default:
          return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = Kind::kKey;
      out.name = keyName(ev.key.keysym.sym);
      out.down = ev.type == SDL_KEYDOWN;
      // Repeats of a held key are passed on with this flag set; whoever handles the event decides
      // whether they count.
      out.repeat = ev.key.repeat != 0;
      return !out.name.empty();
    case SDL_CONTROLLERAXISMOTION: {
      out.kind = Kind::kStick;
      out.name = ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX   ? "Horizontal"
                 : ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? "Vertical"
                                                              : "";
      // Only the left stick is heard; the right stick and the triggers are axis events too and
      // stop here.
      if (out.name.empty()) return false;
      // A resting stick never sits exactly on 0: small values read as centred.
      float v = ev.caxis.value / 32767.0f;
      // The range is cut, not rescaled: a raw 6000 is about 0.18 and becomes 0, while 8000 is
      // about 0.24 and stays so.
      if (std::abs(v) < 0.2f) v = 0;
      out.value = out.name == "Vertical" ? -v : v;  // SDL's y grows downwards
      return true;
    }
    // Touches arrive as finger events; their copies as mouse events are skipped.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The button test covers presses and releases alike, so the right and middle buttons never
      // reach the game.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
      out.kind = ev.type == SDL_MOUSEBUTTONDOWN ? Kind::kMouseDown : Kind::kMouseUp;
      out.at = {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
      return true;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.kind = Kind::kMouseMove;
      out.at = {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)};
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      out.kind = ev.type == SDL_FINGERDOWN ? Kind::kFingerDown
                 : ev.type == SDL_FINGERUP ? Kind::kFingerUp
                                           : Kind::kFingerMove;
      out.pointer = fingerPointer(ev.tfinger.fingerId);
      // SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse positions
      // above, which are in window coordinates. The event's kind tells a handler which of the two
      // it has.
      out.at = {ev.tfinger.x, ev.tfinger.y};
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowRequest& request) {
  std::unique_ptr<SdlWindow> w(new SdlWindow);
  // On failure w goes out of scope here, and its destructor undoes the steps that had succeeded.
  if (!w->openWindow(request)) return nullptr;
  return w;
}

bool SdlWindow::openWindow(const WindowRequest& request) {
  // Keeps SDL from making finger events out of the mouse, which would report one click twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    log::error(std::string("no window can open: ") + SDL_GetError());
    return false;
  }
  // Set only once SDL_Init has succeeded, as the destructor calls SDL_Quit on the strength of it.
  sdlStarted_ = true;
  // Gamepads are optional: without the subsystem the stick simply reads as centred.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::info(std::string("no gamepad support: ") + SDL_GetError());
  // These attributes must be set before the window is created, because SDL picks the window's
  // pixel format from them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A see-through window asks for no depth or stencil buffer, but for an alpha channel, so that
  // what lies behind can show.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.seeThrough ? 0 : 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.seeThrough ? 0 : 8);
  if (request.seeThrough) SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Sizes below 64 are raised to it: a request of 0 by 0 opens a window of 64 by 64.
  window_ = SDL_CreateWindow("Kites", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(request.width, 64), std::max(request.height, 64), flags);
  if (!window_ || !createContext()) {
    log::error(std::string("no OpenGL 3.3 window can open: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(request.vsync ? 1 : 0);
  return true;
}

bool SdlWindow::createContext() {
  struct Attempt {
    int profile, major, minor;
    bool es;
  };
  // Desktop OpenGL is tried first and ES only when that fails; es_ records which one was obtained.
  for (Attempt a : {Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                    Attempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}}) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      es_ = a.es;
      return true;
    }
  }
  return false;
}

SdlWindow::~SdlWindow() {
  // Released in reverse order of creation: the pad and the context go before the window, and SDL
  // itself last.
  if (pad_) SDL_GameControllerClose(pad_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

Vec2 SdlWindow::size() const {
  int x = 1, y = 1;
  SDL_GetWindowSize(window_, &x, &y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

// On a high-density screen this exceeds size(): a window of 800 by 600 at scale 2 has 1600 by 1200
// pixels. Mouse positions are in the units of size().
Vec2 SdlWindow::pixels() const {
  int x = 1, y = 1;
  SDL_GL_GetDrawableSize(window_, &x, &y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

void SdlWindow::pollEvents(const std::function<bool(const WindowEvent&)>& handle) {
  SDL_Event ev;
  // When the handler returns false the loop ends at once, and events not yet taken stay queued for
  // the next call.
  while (SDL_PollEvent(&ev)) {
    if (interfaceInput_) ImGui_ImplSDL2_ProcessEvent(&ev);  // typing into the focused field
    switch (ev.type) {
      case SDL_KEYDOWN:
        // Without the repeat test, holding F11 would flip the window back and forth. The key press
        // still goes on to the handler as "f11".
        if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
          bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index, as SDL_GameControllerOpen expects; in the removal event
        // below it is an instance id, hence the different comparison. Further pads are ignored
        // while one is open.
        if (!pad_) pad_ = SDL_GameControllerOpen(ev.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ &&
            ev.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_))) {
          SDL_GameControllerClose(pad_);
          pad_ = nullptr;
          // SDL_GameControllerClose ends the pad's axis events, so the handler is told explicitly
          // that the stick is gone.
          if (!handle(WindowEvent{WindowEvent::Kind::kStickGone})) return;
        }
        break;
      default:
        break;
    }
    // A fresh event each time round, so no name or value is carried over from the one before.
    WindowEvent e;
    if (translate(ev, e) && !handle(e)) return;
  }
}

void SdlWindow::setTextInput(bool on) {
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

bool SdlWindow::startInterfaceInput() {
  // ImGui's own context must exist by now, and openWindow() must have succeeded. The result gates
  // the event, frame and shutdown calls to ImGui's SDL side.
  interfaceInput_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  if (!interfaceInput_)
    log::error("interface input could not start: typing into fields will not work");
  SDL_StopTextInput();  // SDL starts with it on; fields turn it on when focused
  return interfaceInput_;
}

void SdlWindow::stopInterfaceInput() {
  // The flag makes a second call, or one after a failed start, do nothing. The destructor does not
  // do this step, so it belongs before the window's end.
  if (interfaceInput_) ImGui_ImplSDL2_Shutdown();
  interfaceInput_ = false;
}

void SdlWindow::newInterfaceFrame() {
  if (interfaceInput_) ImGui_ImplSDL2_NewFrame();
}

void SdlWindow::present() { SDL_GL_SwapWindow(window_); }

// With a null event SDL leaves what arrived in the queue, so the next pollEvents() still gets it.
void SdlWindow::waitForEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

void SdlWindow::sleep(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

int SdlWindow::runFrames(std::function<bool()> frame, std::function<int()> finish) {
  // The frame function runs at least once and is called until it returns false; finish then
  // supplies the exit status.
  while (frame()) {
  }
  return finish();
}

}  // namespace eng
