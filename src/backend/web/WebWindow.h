#pragma once
// The window of the browser build: SDL's canvas filling the page, with the page's own
// parts: frames run from the browser's animation frames, a hidden tab sends the game to
// the background, the phone's keyboard comes with a focused field, and every store
// commit is copied to the browser's storage.
#include <functional>
#include <memory>

#include "backend/sdl/SdlWindow.h"

namespace eng {

class WebWindow : public SdlWindow {
 public:
  // The page's size, whatever size `request` asks for; null, with an error line, when no WebGL 2
  // context can be had.
  static std::unique_ptr<WebWindow> open(const WindowRequest& request);
  ~WebWindow() override;

  void pollEvents(const std::function<bool(const WindowEvent&)>& handle) override;
  void setTextInput(bool on) override;
  void newInterfaceFrame() override;
  void waitForEvent(int ms) override {}
  void sleep(int ms) override {}
  // Returns at once; the browser calls frame() from then on, and once it returns false
  // the page hears finish()'s status.
  int runFrames(std::function<bool()> frame, std::function<int()> finish) override;
  // Read from the page again whenever the page's size changes (a phone turned round).
  SafeArea safeArea() const override;
  void storeCommitted() override;
  void framesRun(int64_t frames) override;
  bool laterFilesReady() override;

 private:
  WebWindow() = default;
  void tellBackground();

  mutable SafeArea safeArea_;
  mutable Vec2 safeAreaFor_{-1, -1};  // the size it was read at
  bool background_ = false;           // the page's state
  bool told_ = false;                 // as the game last heard it
};

}  // namespace eng
