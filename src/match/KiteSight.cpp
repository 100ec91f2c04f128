#include "match/KiteSight.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Trig.h"
#include "platform/render/Renderers.h"
#include "platform/ui/CanvasFit.h"
#include "platform/ui/Widgets.h"

namespace {

// Slab test: does the segment from a to b pass through the box?
bool segmentHitsBox(eng::Vec3 a, eng::Vec3 b, const KiteSight::Box& box) {
  float t0 = 0, t1 = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = b[axis] - a[axis];
    if (std::abs(d) < 1e-6f) {
      if (a[axis] < box.lo[axis] || a[axis] > box.hi[axis]) return false;
      continue;
    }
    float n = (box.lo[axis] - a[axis]) / d, f = (box.hi[axis] - a[axis]) / d;
    if (n > f) std::swap(n, f);
    t0 = std::max(t0, n);
    t1 = std::min(t1, f);
    if (t0 > t1) return false;
  }
  return true;
}

void place(eng::Widget* w, eng::Vec2 centre) {
  if (w) w->pos = centre - w->size * 0.5f;
}

void show(eng::Widget* w, bool on) {
  if (w && w->gameObject().activeSelf() != on) w->gameObject().setActive(on);
}

}  // namespace

bool KiteSight::blocked(eng::Vec3 from, eng::Vec3 to) const {
  const eng::Vec3 lo = glm::min(from, to), hi = glm::max(from, to);
  for (const Box& b : occluders) {
    // Most houses lie nowhere near the line: a box test first.
    if (b.hi.x < lo.x || b.lo.x > hi.x || b.hi.y < lo.y || b.lo.y > hi.y || b.hi.z < lo.z ||
        b.lo.z > hi.z)
      continue;
    if (segmentHitsBox(from, to, b)) return true;
  }
  return false;
}

void KiteSight::onLateUpdate() {
  eng::Engine& engine = gameObject().engine();
  eng::Camera* cam = cameras.empty() ? eng::activeCamera(engine) : eng::activeCamera(cameras);
  if (!kite || !cam || !kite->activeInHierarchy()) {
    onScreen_ = hidden_ = false;
    show(tag, false);
    show(edgeArrow, false);
    return;
  }
  const float aspect = engine.viewAspect();
  const eng::Vec3 centre = kite->transform().position();
  const eng::ViewPoint v = eng::viewPoint(*cam, centre, aspect);
  onScreen_ = v.onScreen(kEdgeMargin);
  hidden_ = blocked(cam->transform().position(), centre);

  // The tag rides over the kite, drawn over whatever hides it.
  const eng::ViewPoint over = eng::viewPoint(*cam, centre + eng::Vec3(0, tagAbove, 0), aspect);
  show(tag, onScreen_ && !(quiet && quiet()));
  if (onScreen_ && tag)
    place(tag, eng::CanvasFit::viewToCanvas(over.inFront ? over.ndc : v.ndc, aspect));

  show(edgeArrow, !onScreen_);
  if (onScreen_ || !edgeArrow) return;
  // Off screen (or behind the camera): the arrow sits on the picture's edge toward it.
  const eng::Vec3 local = cam->transform().inverseTransformPoint(centre);
  eng::Vec2 dir{local.x, local.y};
  if (glm::length(dir) < 1e-4f) dir = {0, -1};
  dir = glm::normalize(dir);
  const float inset = 0.86f;
  const float reach =
      std::min(inset / std::max(std::abs(dir.x), 1e-4f), inset / std::max(std::abs(dir.y), 1e-4f));
  place(edgeArrow, eng::CanvasFit::viewToCanvas(dir * reach, aspect));
  // The picture points right at 0 degrees; widgets turn counter-clockwise on screen.
  edgeArrow->rotation = eng::trig::atan2(dir.y, dir.x) * eng::kRad2Deg;
}

void KiteSight::facts(std::vector<eng::Fact>& out) const {
  out.push_back({"seen", seen()});
  out.push_back({"onScreen", onScreen_});
  out.push_back({"hidden", hidden_});
}
