#pragma once
// Drawing into a window: the 3D view and the interface over it, and reading a drawn
// frame back. A drawing backend implements it; it never sees the window's own types,
// only sizes.
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Widgets.h"

namespace eng {

class Engine;
class PointerRouter;

class WindowRenderer {
 public:
  virtual ~WindowRenderer() = default;

  // window: its size in points; pixels: the framebuffer's. The 3D view, or a cleared
  // screen where an opaque panel covers the whole window.
  virtual void drawScene(Engine& engine, Vec2 window, Vec2 pixels) = 0;
  // The interface over it, once the window's interface frame has begun. mouse: canvas
  // position of the mouse for hover looks, negative when away.
  virtual void drawInterface(Engine& engine, PointerRouter& router, Vec2 mouse, Vec2 window,
                             Vec2 pixels) = 0;
  // The window's own message, drawn over everything near the bottom; empty = none.
  virtual void setNotice(const std::string& text) = 0;
  // Text typed into the focused field since the last call.
  virtual std::vector<std::pair<Ref<TextField>, std::string>> takeEdits() = 0;

  // The frame just drawn (pixels: the framebuffer's size) as a PNG file's bytes; false
  // when it cannot be encoded.
  virtual bool readFrame(Vec2 pixels, std::string& png) = 0;
  // Waits until everything asked of the GPU is drawn.
  virtual void finish() = 0;
  // At most one frame queued: waits for the frame before this one, called before a
  // frame is presented; frameSubmitted marks the one just presented.
  virtual void waitForPreviousFrame() = 0;
  virtual void frameSubmitted() = 0;
  // The frame just asked for is the one the window already shows, and nothing was drawn:
  // it is not presented, and the window keeps showing the last.
  virtual bool frameUnchanged() const { return false; }
  // The next frame is drawn even when it shows what the window does (a screenshot reads
  // it back).
  virtual void redrawNext() {}
};

}  // namespace eng
