#pragma once
// The page's canvas for the 3D view alone, under SDL's: a WebGL 2 context of its own whose
// fewer pixels the browser spreads over the page, while SDL's canvas keeps every pixel of
// the screen for the interface and shows the view through its clear background.
#include <memory>

#include "platform/window/SceneContext.h"

namespace eng {

class WebSceneCanvas : public SceneContext {
 public:
  // Null, with a line why, when the page has no such canvas or gives no second context.
  static std::unique_ptr<WebSceneCanvas> open();
  ~WebSceneCanvas() override;
  WebSceneCanvas(const WebSceneCanvas&) = delete;
  WebSceneCanvas& operator=(const WebSceneCanvas&) = delete;

  bool enter() override;
  void leave() override;
  void setSize(int width, int height) override;
  void setShown(bool shown) override;
  // As the page allows: it lowers it while frames are slow.
  double pixelsPerPoint() override;
  int interfaceStride() override;
  bool takeRestored() override;
  // From the canvas's events: the browser took the context, or gave it back.
  void lost() { lost_ = true; }
  void cameBack() {
    lost_ = false;
    cameBack_ = true;
  }

 private:
  WebSceneCanvas() = default;
  bool create();
  void listen();

  int context_ = 0;  // the view's context
  int window_ = 0;   // the one current when it was entered
  int width_ = 1, height_ = 1;
  bool lost_ = false, cameBack_ = false, restored_ = false;
};

}  // namespace eng
