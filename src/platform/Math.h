#pragma once
// Vector and rotation maths on glm. Axes: x right, y up, z forward (left-handed view).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = 0.01745329252f;
inline constexpr float kPi = 3.14159265358979f;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};

inline Quat identityQuat() { return Quat(1, 0, 0, 0); }

// Rotation of `degrees` about `axis` (any length; zero axis gives identity).
Quat angleAxis(float degrees, Vec3 axis);
// Rotation from Euler angles in degrees, applied z, then x, then y.
Quat euler(float xDeg, float yDeg, float zDeg);
// Rotation whose forward axis points along `forward`, up as near `up` as possible.
// A zero forward gives identity.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);

float dot(const Quat& a, const Quat& b);
// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);
Quat slerp(const Quat& a, const Quat& b, float t);           // t clamped to [0, 1]
Quat slerpUnclamped(const Quat& a, const Quat& b, float t);  // t used as given
// Turns `from` towards `to` by at most maxDegrees.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Unsigned angle in degrees between two vectors; 0 when either is (near) zero.
float angleBetween(Vec3 a, Vec3 b);
// Signed angle in degrees from a to b about axis n.
float signedAngle(Vec3 a, Vec3 b, Vec3 n);

// Critically damped spring towards target; `velocity` carries over between calls.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);

float clamp01(float v);
float moveTowards(float current, float target, float maxDelta);
Vec3 normalizedOrZero(Vec3 v, float minLength = 1e-5f);

}  // namespace eng
