#pragma once
// Where the reference canvas sits in a window of any size: scaled uniformly to fit and
// centred, so the interface keeps its shape at 16:9, 20:9 and 4:3. In the window the
// interface is laid out for now (ScreenShape::current), it fits that window's safe area.
#include <algorithm>
#include <cmath>

#include "platform/Math.h"
#include "platform/ui/Widgets.h"

namespace eng {

struct CanvasFit {
  float scale = 1;    // window pixels per canvas unit
  Vec2 offset{0, 0};  // window position of the canvas's top-left corner

  static CanvasFit forWindow(float width, float height) {
    const ScreenShape& s = ScreenShape::current;
    if (s.width == width && s.height == height) return {s.scale, s.offset};
    CanvasFit f;
    f.scale = std::max(0.01f, std::min(width / kCanvasWidth, height / kCanvasHeight));
    f.offset = {(width - kCanvasWidth * f.scale) * 0.5f, (height - kCanvasHeight * f.scale) * 0.5f};
    return f;
  }
  // The canvas point over a point of a camera's picture (-1..1, y up) of a given aspect.
  static Vec2 viewToCanvas(Vec2 ndc, float aspect) {
    const ScreenShape& s = ScreenShape::current;
    const bool onScreen = s.height > 0 && std::abs(s.width / s.height - aspect) < 1e-3f;
    const float h = onScreen ? s.height : kCanvasHeight, w = onScreen ? s.width : h * aspect;
    return forWindow(w, h).toCanvas({(ndc.x + 1) * 0.5f * w, (1 - ndc.y) * 0.5f * h});
  }
  Vec2 toCanvas(Vec2 window) const { return (window - offset) / scale; }
  Vec2 toWindow(Vec2 canvas) const { return canvas * scale + offset; }
};

}  // namespace eng
