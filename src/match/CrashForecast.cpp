/*
 * Each tick turns the kite's position into an angle and a length about the anchor, and gets a turn
 * rate and a stretch rate from the change since the last tick. It then steps along that path and
 * stops at the first point inside a zone.
 */
#include "match/CrashForecast.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/Trig.h"

namespace {
constexpr float kStepSeconds = 0.05f;  // the path is looked at this often ahead

// Going from 3.1 to -3.1 is a difference of -6.2, which wraps to about 0.08: a small turn, not
// nearly a full one backwards.
float wrapAngle(float a) {
  while (a > eng::kPi) a -= 2 * eng::kPi;
  while (a < -eng::kPi) a += 2 * eng::kPi;
  return a;
}
}  // namespace

bool CrashForecast::inZone(eng::Vec3 p) const {
  for (const Box& b : zones) {
    if (p.x > b.lo.x - kiteReach && p.x < b.hi.x + kiteReach && p.y > b.lo.y - kiteReach &&
        p.y < b.hi.y + kiteReach && p.z > b.lo.z - kiteReach && p.z < b.hi.z + kiteReach)
      return true;
  }
  return false;
}

void CrashForecast::onTick() {
  if (!anchor) return;
  const eng::Vec3 r = anchor->position();
  const eng::Vec3 p = transform().position();
  const eng::Vec2 rel{p.x - r.x, p.y - r.y};
  const float angle = eng::trig::atan2(rel.y, rel.x), length = glm::length(rel);
  const float dt = gameObject().engine().fixedDeltaTime();
  // A rate needs two positions, so the first tick only records one.
  if (!hasLast_ || dt <= 0) {
    hasLast_ = true;
    lastAngle_ = angle;
    lastLength_ = length;
    return;
  }
  const float turn = wrapAngle(angle - lastAngle_) / dt, stretch = (length - lastLength_) / dt;
  lastAngle_ = angle;
  lastLength_ = length;

  heading_ = false;
  // A kite held still goes nowhere: only where it is counts.
  const bool still = std::abs(turn) < 1e-5f && std::abs(stretch) < 1e-5f;
  // The small extra keeps the last sample in if the summed steps round to just over the limit.
  const float until = still ? 0 : kLookAheadSeconds + 1e-4f;
  for (float t = 0; t <= until; t += kStepSeconds) {
    const float a = angle + turn * t, l = std::max(0.0f, length + stretch * t);
    if (inZone({r.x + l * eng::trig::cos(a), r.y + l * eng::trig::sin(a), p.z})) {
      heading_ = true;
      secondsToZone_ = t;
      return;
    }
  }
}

void CrashForecast::facts(std::vector<eng::Fact>& out) const {
  out.push_back({"heading", heading_});
  // secondsToZone_ keeps its old value once the path is clear, so it is reported only along with a
  // heading.
  if (heading_) out.push_back({"secondsToZone", static_cast<double>(secondsToZone_)});
}
