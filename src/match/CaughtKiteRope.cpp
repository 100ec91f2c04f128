/*
 * Builds one holder with a box segment per string point on waking, then lays each holder out
 * between its point and mainPoint, at once and again every update. The points must be filled in
 * before onAwake, since holders are made nowhere else.
 */
#include "match/CaughtKiteRope.h"

#include <algorithm>
#include <string>

#include "match/RopeLayout.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"

void CaughtKiteRope::onAwake() {
  holders.assign(points.size(), {});
  eng::Engine& engine = gameObject().engine();
  for (index = 0; index < static_cast<int32_t>(points.size()); ++index) {
    eng::GameObject* holder = engine.create(kHolderName + std::to_string(index), &gameObject());
    eng::GameObject* segment = engine.create("GameObject", holder);
    segment->transform().setLocalPosition({0, 1, 0});
    segment->transform().setLocalScale({radius, 1, radius});
    auto& renderer = segment->add<eng::MeshRenderer>();
    renderer.mesh = cubeMesh;
    if (lineMat) renderer.materials = {lineMat};
    renderer.thinLine = true;
    segment->add<eng::BoxCollider>().isTrigger = true;
    holders[index] = holder;
  }
  redraw();
}

void CaughtKiteRope::onUpdate() { redraw(); }

void CaughtKiteRope::redraw() {
  if (!mainPoint) return;
  const eng::Vec3 m = mainPoint->transform().position();
  // The shorter list sets the count, so a point added after the build has no segment and is passed
  // over.
  const int32_t n = static_cast<int32_t>(std::min(points.size(), holders.size()));
  // Resizing keeps the entries already there, so each segment's last inputs carry over from frame
  // to frame.
  laidOut_.resize(static_cast<size_t>(n));
  for (index = 0; index < n; ++index) {
    eng::GameObject* holder = holders[index].get();
    if (!holder || !points[index]) continue;  // gone with its kite
    kites::layoutRopeSegment(holder->transform(), points[index]->transform().position(), m,
                             laidOut_[static_cast<size_t>(index)]);
  }
}
