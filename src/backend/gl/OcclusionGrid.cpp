#include "backend/gl/OcclusionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();
// Cover is taken a pixel inside the box's outline, bounds a pixel outside the sphere's:
// the rasteriser's own rounding never reveals what the grid hid.
constexpr float kMarginPx = 1.0f;

float cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of a few points, counter-clockwise.
void convexHull(std::vector<Vec2>& pts, std::vector<Vec2>& hull) {
  std::sort(pts.begin(), pts.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  hull.assign(pts.size() * 2, Vec2(0));
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
}

// Where the line at height y crosses a convex outline; false when it misses.
bool spanAt(const std::vector<Vec2>& hull, float y, float& lo, float& hi) {
  lo = kNone;
  hi = -kNone;
  for (size_t i = 0; i < hull.size(); ++i) {
    Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
    if ((a.y > y) == (b.y > y) && a.y != y) continue;
    float x = a.y == b.y ? a.x : a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    lo = std::min({lo, x, a.y == b.y ? b.x : x});
    hi = std::max({hi, x, a.y == b.y ? b.x : x});
  }
  return lo <= hi;
}

}  // namespace

void OcclusionGrid::reset(int width, int height, const Mat4& view, const Mat4& proj,
                          float nearClip) {
  view_ = view;
  proj_ = proj;
  near_ = nearClip;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  // About a hundred cells across at any size: fine enough to catch the houses behind a
  // near one, coarse enough to cost nothing next to drawing.
  cell_ = std::max(8, (width_ + 95) / 96);
  columns_ = (width_ + cell_ - 1) / cell_;
  rows_ = (height_ + cell_ - 1) / cell_;
  depth_.assign(static_cast<size_t>(columns_) * rows_, kNone);
}

Vec2 OcclusionGrid::toPixels(Vec3 v) const {
  Vec4 c = proj_ * Vec4(v, 1);
  return {(c.x / c.w * 0.5f + 0.5f) * width_, (c.y / c.w * 0.5f + 0.5f) * height_};
}

void OcclusionGrid::addBox(const Mat4& model) {
  // A convex solid wholly in front of the eye covers exactly the hull of its corners'
  // images, and nothing of it lies farther than its farthest corner.
  std::vector<Vec2>& pts = corners_;
  pts.clear();
  float farthest = 0;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    Vec3 v = toView(Vec3(model * Vec4(corner, 1)));
    if (!(v.z > near_)) return;
    farthest = std::max(farthest, v.z);
    pts.push_back(toPixels(v));
    if (!std::isfinite(pts.back().x) || !std::isfinite(pts.back().y)) return;
  }
  convexHull(pts, hull_);
  if (hull_.size() < 3) return;
  float top = -kNone, bottom = kNone;
  for (Vec2 p : hull_) {
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
  }
  // Clamped before they become cell numbers: a far corner's image may lie far off.
  const float h = static_cast<float>(height_), w = static_cast<float>(width_);
  const int r0 = static_cast<int>(std::floor(std::clamp(bottom, 0.0f, h) / cell_));
  const int r1 =
      std::min(rows_ - 1, static_cast<int>(std::floor(std::clamp(top, 0.0f, h) / cell_)));
  for (int r = r0; r <= r1; ++r) {
    const float y0 = static_cast<float>(r * cell_) - kMarginPx;
    const float y1 = static_cast<float>(std::min((r + 1) * cell_, height_)) + kMarginPx;
    float lo0, hi0, lo1, hi1;
    if (!spanAt(hull_, y0, lo0, hi0) || !spanAt(hull_, y1, lo1, hi1)) continue;
    // All four corners of a cell inside a convex outline: the whole cell is.
    const float lo = std::clamp(std::max(lo0, lo1) + kMarginPx, 0.0f, w);
    const float hi = std::min(hi0, hi1) - kMarginPx;
    for (int c = static_cast<int>(std::ceil(lo / cell_)); c < columns_; ++c) {
      if (static_cast<float>(std::min((c + 1) * cell_, width_)) > hi) break;
      float& d = depth_[static_cast<size_t>(r) * columns_ + c];
      d = std::min(d, farthest);
    }
  }
}

bool OcclusionGrid::hidden(const Mat4& model, Vec3 lo, Vec3 hi) const {
  float nearest = kNone;
  float x0 = kNone, y0 = kNone, x1 = -kNone, y1 = -kNone;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    Vec3 v = toView(Vec3(model * Vec4(corner, 1)));
    if (!(v.z > near_ && std::isfinite(v.x) && std::isfinite(v.y))) return false;
    nearest = std::min(nearest, v.z);
    Vec2 p = toPixels(v);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  x0 -= kMarginPx;
  y0 -= kMarginPx;
  x1 += kMarginPx;
  y1 += kMarginPx;
  if (x1 < 0 || y1 < 0 || x0 > static_cast<float>(width_) || y0 > static_cast<float>(height_))
    return true;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const int c0 = static_cast<int>(std::floor(std::clamp(x0, 0.0f, w) / cell_));
  const int c1 =
      std::min(columns_ - 1, static_cast<int>(std::floor(std::clamp(x1, 0.0f, w) / cell_)));
  const int r0 = static_cast<int>(std::floor(std::clamp(y0, 0.0f, h) / cell_));
  const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor(std::clamp(y1, 0.0f, h) / cell_)));
  for (int r = r0; r <= r1; ++r)
    for (int col = c0; col <= c1; ++col)
      if (!(depth_[static_cast<size_t>(r) * columns_ + col] < nearest)) return false;
  return true;
}

}  // namespace eng
