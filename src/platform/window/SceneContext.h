#pragma once
// A second drawing context, under the window's, that the 3D view alone is drawn into: a
// page's canvas of its own, fewer pixels than the screen's that the browser spreads over
// the window, while the window's context keeps every pixel for the interface, drawn over
// a clear background. A backend without one draws both in the window.

namespace eng {

class SceneContext {
 public:
  virtual ~SceneContext() = default;
  // Makes the 3D view's context current; false while it is lost (nothing is drawn).
  virtual bool enter() = 0;
  // Makes the window's context current again.
  virtual void leave() = 0;
  // Its drawing buffer's size in pixels.
  virtual void setSize(int width, int height) = 0;
  // Hidden, it costs nothing: the menu shows no 3D view.
  virtual void setShown(bool shown) = 0;
  // The most pixels a side per point it may draw in now: lower while frames are slow.
  virtual double pixelsPerPoint() = 0;
  // The interface's changes are drawn every this many frames (1: each), the 3D view's
  // every frame: a page that cannot keep up with a screen's worth of pixels a frame.
  virtual int interfaceStride() { return 1; }
  // True once after the context came back from a loss: every object in it is gone.
  virtual bool takeRestored() = 0;
};

}  // namespace eng
