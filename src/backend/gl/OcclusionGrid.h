#pragma once
// A coarse grid over the view that keeps, cell by cell, the farthest depth at which a solid
// box is known to cover the whole cell. A mesh wholly behind that in every cell its bounds
// touch cannot show, and a software rasteriser would still test each of its pixels against
// the depth buffer: it is not drawn at all. Only sure cover counts, so what the grid hides
// never shows in the picture.
#include <vector>

#include "platform/Math.h"

namespace eng {

class OcclusionGrid {
 public:
  // Starts a frame: an empty grid over width x height pixels. Depths are along the view's
  // forward axis; what is not beyond nearClip neither covers nor is hidden.
  void reset(int width, int height, const Mat4& view, const Mat4& proj, float nearClip);
  // A solid box: the unit cube about the origin under `model`, drawn opaque.
  void addBox(const Mat4& model);
  // Whether what lies in the box from lo to hi under `model` is surely hidden: wholly off
  // the view, or behind boxes in every cell its image touches.
  bool hidden(const Mat4& model, Vec3 lo, Vec3 hi) const;

  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  Vec3 toView(Vec3 world) const { return Vec3(view_ * Vec4(world, 1)); }
  Vec2 toPixels(Vec3 v) const;

  Mat4 view_{1}, proj_{1};
  float near_ = 0;
  int width_ = 0, height_ = 0;
  int cell_ = 1, columns_ = 0, rows_ = 0;
  std::vector<float> depth_;          // per cell; +inf: not covered
  std::vector<Vec2> corners_, hull_;  // of the box being added
};

}  // namespace eng
