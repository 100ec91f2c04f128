#include "match/CutKiteFall.h"

#include <algorithm>
#include <cmath>

#include "match/RopeLayout.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/Trig.h"
#include "platform/physics/Physics.h"

eng::Vec3 CutKiteFall::at(double t) const {
  const float glide = static_cast<float>(std::clamp(t / kGlideSeconds, 0.0, 1.0));
  const float u = glide * glide * (3 - 2 * glide);
  // The glide bows out behind the string's plane, so that it never crosses the string.
  const eng::Vec3 bow = (from + start) * 0.5f + eng::Vec3(0, 0, kGlideBehind);
  const eng::Vec3 path = from * ((1 - u) * (1 - u)) + bow * (2 * u * (1 - u)) + start * (u * u);
  return path + drift * static_cast<float>(t);
}

bool CutKiteFall::clearOf(eng::Vec3 anchor, eng::Vec3 end, float clearance,
                          double lifeSeconds) const {
  constexpr float kUntouched = 0.5f;
  for (double t = 0; t <= lifeSeconds; t += 0.1) {
    const eng::Vec3 p = at(t);
    const float d = kites::segmentDistance(anchor, end, p + eng::Vec3(0, kShapeTop, 0),
                                           p - eng::Vec3(0, kShapeBottom, 0));
    if (d - kShapeHalfWidth < (t < kGlideSeconds ? kUntouched : clearance)) return false;
  }
  return true;
}

void CutKiteFall::plan(eng::Vec3 cutAt, eng::Vec3 anchor, eng::Vec3 end, float clearance,
                       double lifeSeconds) {
  from = cutAt;
  const eng::Vec2 string{end.x - anchor.x, end.y - anchor.y};
  const float stringAngle = eng::trig::atan2(string.y, string.x);
  const float length = std::max(1.0f, glm::length(string));
  const float reach =
      std::clamp(eng::trig::hypot(cutAt.x - anchor.x, cutAt.y - anchor.y), 11.0f, 22.0f);
  // At the depth the string has that far out: a kite flown round out of its first plane
  // still sweeps through it.
  const float depth = anchor.z + (end.z - anchor.z) * std::min(1.0f, reach / length);
  // A string over the right half has the open sky on its left (anticlockwise), and the
  // other way round; the kite drifts on round from there, away from the string.
  const float side = stringAngle < eng::kPi / 2 ? 1.0f : -1.0f;
  for (float degrees = 12; degrees <= 90; degrees += 3) {
    const float a = stringAngle + side * degrees * eng::kDeg2Rad;
    start = {anchor.x + reach * eng::trig::cos(a), anchor.y + reach * eng::trig::sin(a), depth};
    drift = eng::Vec3(-eng::trig::sin(a), eng::trig::cos(a), 0) * (side * kDriftAcross) +
            eng::Vec3(0, -kSink, 0);
    if (clearOf(anchor, end, clearance, lifeSeconds)) return;
  }
}

void CutKiteFall::onStart() {
  // Placed by its path, not by gravity.
  if (auto* body = gameObject().get<eng::RigidBody>()) {
    body->useGravity = false;
    body->setKinematic(true);
  }
}

void CutKiteFall::onTick() {
  const float dt = gameObject().engine().fixedDeltaTime();
  age_ += dt;
  eng::Vec3 p = at(age_);
  if (age_ > kGlideSeconds && stringStart && stringEnd) {
    const eng::Vec3 a = stringStart->position(), b = stringEnd->position();
    const float length = std::max(1.0f, eng::trig::hypot(b.x - a.x, b.y - a.y));
    const float along = std::min(1.0f, eng::trig::hypot(p.x - a.x, p.y - a.y) / length);
    const float want = a.z + (b.z - a.z) * along - p.z;
    depthOffset_ += std::clamp(want - depthOffset_, -kDepthFollow * dt, kDepthFollow * dt);
  }
  p.z += depthOffset_;
  transform().setPosition(p);
  const float swing = flutter * eng::trig::sin(static_cast<float>(age_) * 2.6f);
  transform().setRotation(eng::angleAxis(swing, eng::kForward));
}
