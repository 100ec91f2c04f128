#pragma once
// A window as the game's window loop sees it: its sizes, its input as events in the
// game's own terms, the interface's input side, presenting a frame and the way frames
// are paced. A backend (the desktop's, a browser page's) implements it; no toolkit type
// crosses this line.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Math.h"

namespace eng {

// One thing the player or the system did to the window.
struct WindowEvent {
  enum class Kind {
    kQuit,        // the window was closed
    kBackground,  // the app leaves the screen (a phone's home key)
    kForeground,  // and comes back
    kMinimized,
    kRestored,     // from minimised (or maximised)
    kExposed,      // what the window showed may be lost (uncovered): it is drawn anew
    kPointerLeft,  // the mouse left the window
    kFocusLost,    // another window took the keyboard
    kKey,          // a key with a name of Input.h went down or up
    kStick,        // the gamepad's left stick moved
    kStickGone,    // the gamepad was unplugged
    kMouseDown,    // left button only; touches come as fingers
    kMouseUp,
    kMouseMove,
    kFingerDown,
    kFingerMove,
    kFingerUp,
  };
  Kind kind = Kind::kQuit;
  std::string name;     // kKey: the key's name; kStick: "Horizontal" or "Vertical"
  bool down = false;    // kKey
  bool repeat = false;  // kKey: the system's auto-repeat of a held key
  float value = 0;      // kStick: -1..1, up positive, 0 inside the dead zone
  int64_t pointer = 0;  // fingers: the pointer id the interface routes them by
  Vec2 at{0, 0};        // mouse: window position in points; fingers: fraction of the window
};

// The strips along a screen's edges that the system keeps for itself (a notch, rounded
// corners, a gesture bar), in points; none on a desktop.
struct SafeArea {
  float left = 0, top = 0, right = 0, bottom = 0;
};

struct WindowRequest {
  int width = 1280;  // points; a page takes its own size
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  // The window's pixels keep their alpha, so that what the page holds under it shows
  // through; it draws only the interface, which needs no depth.
  bool seeThrough = false;
};

class Window {
 public:
  virtual ~Window() = default;

  // In points: what the interface lays out in and pointers are given in.
  virtual Vec2 size() const = 0;
  // The framebuffer's size in pixels.
  virtual Vec2 pixels() const = 0;
  // Where the interface's edge controls must stay clear of, as the system reports it.
  virtual SafeArea safeArea() const { return {}; }
  // Hands each event that came since the last call to handle, oldest first, until
  // handle returns false. The window acts on its own keys (full screen) and gives the
  // interface's input side what it needs.
  virtual void pollEvents(const std::function<bool(const WindowEvent&)>& handle) = 0;
  // Text input on while a field takes text (a phone shows its keyboard).
  virtual void setTextInput(bool on) = 0;

  // The interface's input side (typed text, its clock): started once the interface's
  // drawing exists and stopped before it goes.
  virtual bool startInterfaceInput() = 0;
  virtual void stopInterfaceInput() = 0;
  // Before each interface frame is drawn.
  virtual void newInterfaceFrame() = 0;
  // Shows the frame just drawn.
  virtual void present() = 0;

  // Gives the processor back: until an event comes (at most ms), or for ms. A page
  // returns at once, since the browser paces its frames.
  virtual void waitForEvent(int ms) = 0;
  virtual void sleep(int ms) = 0;
  // Runs frame() until it returns false, then returns finish()'s status; finish() may
  // destroy the window. In a page the browser runs the frames: this returns at once and
  // the page hears the status.
  virtual int runFrames(std::function<bool()> frame, std::function<int()> finish) = 0;

  // The store wrote to its file; a page copies it to lasting storage at once, since a
  // closed tab runs no more code.
  virtual void storeCommitted() {}
  // After every run of frames, with the number run so far (tests of a page wait on it).
  virtual void framesRun(int64_t frames) {}
  // Whether the files of a scene after the first have arrived: a page starts with what
  // the menu needs and fetches the rest while it runs. Until they are in, the scene's load
  // waits and the page says so.
  virtual bool laterFilesReady() { return true; }
  // Called at once when the app goes to the background (true) or comes back, where
  // that is not an event of the queue (a page's tab hidden or shown).
  std::function<void(bool background)> onBackground;
};

}  // namespace eng
