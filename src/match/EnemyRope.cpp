/*
 * Builds one holder with a box segment for each string point on waking, then lays the holders out
 * again every frame as the points and the anchor move. KiteIsCut and reFlyKite serve a cut: one
 * stops the animation, the other moves the whole object. The build and redraw passes share the
 * member index as loop counter, so redraw must not be called from inside the build loop.
 */
#include "match/EnemyRope.h"

#include <algorithm>
#include <string>

#include "match/PlayerString.h"
#include "match/RopeLayout.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"

void EnemyRope::onAwake() {
  mainPoint_ = RopePoint ? &RopePoint->gameObject() : nullptr;
  // Keeps the transform, not its position, so the fallback in reFlyKite uses wherever the first
  // point is at that moment.
  OldKitePoint_ = !points.empty() && points[0] ? &points[0]->transform() : nullptr;
  holders.assign(points.size(), {});
  eng::Engine& engine = gameObject().engine();
  for (index = 0; index < static_cast<int32_t>(points.size()); ++index) {
    eng::GameObject* holder = engine.create(kHolderName + std::to_string(index), &gameObject());
    holder->setTag(kTag);
    eng::GameObject* segment = engine.create(kSegmentName, holder);
    segment->setTag(kTag);
    // The cube is centred on its origin, so at height 1 it spans 0.5 to 1.5 on the holder's y
    // axis.
    segment->transform().setLocalPosition({0, 1, 0});
    segment->transform().setLocalScale({radius, 1, radius});
    auto& renderer = segment->add<eng::MeshRenderer>();
    renderer.mesh = cubeMesh;
    if (lineMat) renderer.materials = {lineMat};
    renderer.castShadows = false;
    renderer.receiveShadows = false;
    renderer.thinLine = true;
    segment->add<eng::BoxCollider>();  // unit cube, solid
    holders[index] = holder;
  }
  // Laid out at once so that the first physics step finds the string where it is drawn.
  redraw();
}

void EnemyRope::onUpdate() { redraw(); }

void EnemyRope::redraw() {
  if (!mainPoint_) return;
  const eng::Vec3 m = mainPoint_->transform().position();
  // Both lists are public and may differ in length after the build; a point added later has no
  // holder and is not drawn.
  const int32_t n = static_cast<int32_t>(std::min(points.size(), holders.size()));
  laidOut_.resize(static_cast<size_t>(n));
  for (index = 0; index < n; ++index) {
    eng::GameObject* holder = holders[index].get();
    if (!holder || !points[index]) continue;
    kites::layoutRopeSegment(holder->transform(), points[index]->transform().position(), m,
                             laidOut_[static_cast<size_t>(index)]);
  }
}

void EnemyRope::reFlyKite() {
  if (reFlyPoints.empty() || !RopePoint) {
    if (OldKitePoint_) transform().setPosition(OldKitePoint_->position());
    return;
  }
  // Coming back where it was cut would fly it straight into the player's string.
  eng::Engine& engine = gameObject().engine();
  const auto* player = engine.findObjectOfType<PlayerString>();
  const eng::GameObject* end = engine.findWithTag(PlayerString::kKitePointTag);
  const eng::GameObject* start = player ? player->firstPoint() : nullptr;
  const bool known = start && end;
  const eng::Vec3 anchor = RopePoint->position();
  eng::Transform* best = nullptr;
  // Starts below zero so that a gap of 0 still wins. When the player's string is not known, every
  // gap is 0 and the first non-null point is taken; gaps of 3, 7 and 7 pick the second.
  float bestGap = -1;
  for (eng::Transform* p : reFlyPoints) {
    if (!p) continue;
    const float gap =
        known ? kites::segmentDistance(p->position(), anchor, start->transform().position(),
                                       end->transform().position())
              : 0.0f;
    if (gap > bestGap) {
      bestGap = gap;
      best = p;
    }
  }
  if (best) transform().setPosition(best->position());
}

void EnemyRope::KiteIsCut() {
  if (auto* animator = gameObject().get<eng::Animator>()) animator->setEnabled(false);
}
