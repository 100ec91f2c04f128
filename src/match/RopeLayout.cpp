#include "match/RopeLayout.h"

#include <algorithm>
#include <cstring>

#include "platform/Transform.h"

namespace kites {

namespace {

// The segment's own quarter turn, the same every time.
const eng::Quat kQuarterTurn = eng::angleAxis(90, eng::Vec3(1, 0, 0));

// Bit for bit: 0 and -0 lay out differently.
bool sameBits(eng::Vec3 a, eng::Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void layoutRopeSegment(eng::Transform& holder, eng::Vec3 p, eng::Vec3 m) {
  const eng::Vec3 position = (3.0f * p - m) / 2.0f;
  const eng::Vec3 scale = holder.localScale();
  holder.setPosition(position);
  holder.setLocalScale({scale.x, glm::length(p - m), scale.z});
  // Built from scratch each time: a zero-length segment must not keep turning.
  holder.setRotation(eng::lookRotation(m - position, eng::kUp) * kQuarterTurn);
}

bool layoutRopeSegment(eng::Transform& holder, eng::Vec3 p, eng::Vec3 m, RopeSegmentInputs& last) {
  bool same = last.holder == &holder && sameBits(p, last.p) && sameBits(m, last.m);
  for (const eng::Transform* t = &holder; t && same; t = t->parent())
    same = t->changedAt() <= last.laidAt;
  if (same) return false;
  layoutRopeSegment(holder, p, m);
  last = {&holder, p, m, eng::Transform::poseClock()};
  return true;
}

float segmentDistance(eng::Vec3 a0, eng::Vec3 a1, eng::Vec3 b0, eng::Vec3 b1) {
  // The closest points of two segments, clamped in turn to each segment's ends.
  const eng::Vec3 d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  constexpr float kTiny = 1e-8f;
  float s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) return glm::length(r);
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2), denom = a * e - b * b;
      // Parallel segments make denom nearly zero, so s starts at 0 and t is solved from it.
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Clamping t moves the point on b, so s must be solved again for that end.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return glm::length((a0 + d1 * s) - (b0 + d2 * t));
}

}  // namespace kites
