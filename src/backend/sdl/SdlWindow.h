#pragma once
// The desktop's window through SDL2: one window with an OpenGL 3.3 core context (OpenGL
// ES 3.0 where there is none), its keys, mouse, touches and first gamepad as the game's
// window events, full screen on F11, and Dear ImGui's SDL input side.
#include <functional>
#include <memory>

#include "platform/window/Window.h"

struct SDL_Window;
struct _SDL_GameController;

namespace eng {

class SdlWindow : public Window {
 public:
  // Null, with an error line, when no window with such a context can open.
  static std::unique_ptr<SdlWindow> open(const WindowRequest& request);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The context is OpenGL ES (phones, browsers) rather than desktop OpenGL.
  bool esContext() const { return es_; }

  Vec2 size() const override;
  Vec2 pixels() const override;
  void pollEvents(const std::function<bool(const WindowEvent&)>& handle) override;
  void setTextInput(bool on) override;
  bool startInterfaceInput() override;
  void stopInterfaceInput() override;
  void newInterfaceFrame() override;
  void present() override;
  void waitForEvent(int ms) override;
  void sleep(int ms) override;
  int runFrames(std::function<bool()> frame, std::function<int()> finish) override;

 protected:
  SdlWindow() = default;
  // Starts SDL and opens the window; false (with an error line) when it cannot.
  bool openWindow(const WindowRequest& request);

 private:
  bool createContext();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // the GL context
  bool es_ = false;
  bool sdlStarted_ = false;
  bool interfaceInput_ = false;         // ImGui's SDL side is running
  _SDL_GameController* pad_ = nullptr;  // the first gamepad plugged in
};

}  // namespace eng
