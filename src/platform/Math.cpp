/*
 * Turns angles in degrees, axes and directions into glm rotations, and measures, blends and steps
 * them. Nothing is kept between calls; the spring's velocity lives with the caller. Blending goes
 * through slerpUnclamped, which slerp and rotateTowards feed with a fraction they work out first.
 * Near-zero lengths are caught before a division, so they give a fixed result instead of NaN.
 */
#include "platform/Math.h"

#include <algorithm>
#include <cmath>

#include "platform/Trig.h"

namespace eng {

Quat angleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return identityQuat();
  const float half = degrees * kDeg2Rad * 0.5f;
  const Vec3 v = axis / len * trig::sin(half);
  return Quat(trig::cos(half), v.x, v.y, v.z);
}

Quat euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts on a vector first, so the order of the factors matters.
  return angleAxis(yDeg, kUp) * angleAxis(xDeg, kRight) * angleAxis(zDeg, kForward);
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-12f) return identityQuat();
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: pick any perpendicular right axis.
    r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  // The columns are the images of x, y and z. Both cross products keep this order so that the
  // matrix is a pure rotation, which quat_cast needs.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float dot(const Quat& a, const Quat& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

float angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence abs; min keeps rounding from leaving the range of acos.
  float c = std::min(std::abs(dot(a, b)), 1.0f);
  // The dot gives half the angle: 0.7071 is 45 degrees, doubled to 90. Below about 0.16 degrees
  // the result is 0.
  return c > 0.999999f ? 0.0f : trig::acos(c) * 2.0f * kRad2Deg;
}

Quat slerpUnclamped(const Quat& a, const Quat& b0, float t) {
  Quat b = b0;
  float cosT = dot(a, b);
  // Flipping the sign keeps the rotation but takes the shorter arc.
  if (cosT < 0) {
    b = -b;
    cosT = -cosT;
  }
  Quat r;
  // Nearly equal rotations would divide by a sine close to zero, so they blend linearly.
  if (cosT > 0.9995f) {
    r = Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
             a.z + (b.z - a.z) * t);
  } else {
    float th = trig::acos(std::min(cosT, 1.0f));
    float s = trig::sin(th);
    float wa = trig::sin((1 - t) * th) / s;
    float wb = trig::sin(t * th) / s;
    r = Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb);
  }
  return glm::normalize(r);
}

Quat slerp(const Quat& a, const Quat& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float c = std::min(std::abs(dot(from, to)), 1.0f);
  // Also keeps ang above zero for the division.
  if (c > 0.999999f) return to;
  float ang = trig::acos(c) * 2.0f * kRad2Deg;
  // With 90 degrees to go and maxDegrees 30, t is 1/3.
  return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / ang));
}

float angleBetween(Vec3 a, Vec3 b) {
  float m = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (m < 1e-15f) return 0.0f;
  return trig::acos(std::clamp(glm::dot(a, b) / m, -1.0f, 1.0f)) * kRad2Deg;
}

float signedAngle(Vec3 a, Vec3 b, Vec3 n) {
  float ang = angleBetween(a, b);
  Vec3 c(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  // From kRight to kUp about kForward gives +90.
  return glm::dot(n, c) < 0 ? -ang : ang;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x): x = 1 gives 1 / 2.715, about 0.368.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  Vec3 original = target;
  float maxChange = maxSpeed * smoothTime;
  float len = glm::length(change);
  // A far target is pulled in to maxChange, which limits the speed.
  if (len > maxChange && len > 0) change = change / len * maxChange;
  target = current - change;
  Vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  Vec3 out = target + (change + temp) * e;
  // Never overshoot the original target.
  if (glm::dot(original - current, out - original) > 0) {
    out = original;
    velocity = dt > 0 ? (out - original) / dt : Vec3(0);
  }
  return out;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float moveTowards(float current, float target, float maxDelta) {
  // Returning target itself avoids stepping past it.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 normalizedOrZero(Vec3 v, float minLength) {
  float len = glm::length(v);
  return len > minLength ? v / len : Vec3(0);
}

}  // namespace eng
