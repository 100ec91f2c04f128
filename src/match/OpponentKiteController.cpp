/*
 * Steers a kite one physics step at a time: onTick picks a flight state and a heading when their
 * countdowns run out, turns and banks the transform towards that heading, then sets the body's
 * velocity along the new forward axis. ChangeAnim draws the state, from which onTick derives the
 * target speed. ChangeDirection draws the heading from the distances onTick has just measured, so
 * those must be fresh. In return mode the kite brakes, then parks, and a parked kite skips the
 * rest of the tick.
 */
#include "match/OpponentKiteController.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Trig.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"

namespace {
constexpr float kBrakeDistance = 10;    // from the base; also the height margins
constexpr float kBrakeTurnSpeed = 300;  // degrees per second while braking at the base
constexpr float kParkDistance = 2;
constexpr float kBaseHeadingEvery = 0.2f;  // seconds between heading picks towards base
constexpr float kMaxBank = 45;
constexpr float kZeroVectorSqr = 9.9999994e-11f;
}  // namespace

void OpponentKiteController::onAwake() {
  animator = gameObject().get<eng::Animator>();
  body = gameObject().get<eng::RigidBody>();
  turnSpeedBackup = turnSpeed;
  direction = transform().rotation() * eng::kForward;
  if (delayStart < 0 && body) body->setVelocity(direction * idleSpeed);
}

float OpponentKiteController::ChangeAnim(float current) {
  eng::Random& random = gameObject().engine().random();
  const float r = random.range(0.0f, 1.0f);
  const float next = r < idleRatio ? 0.0f : random.range(animSpeedMinMax.x, animSpeedMinMax.y);
  // Idle is state 0 but plays at speed 1, since an animator speed of 0 would freeze the picture.
  if (next != current && animator) animator->speed = next == 0 ? 1.0f : next;
  return next;
}

// Beyond the outer radius the heading points at the target, within the inner one away from it, and
// in between it is random. Without a flyingTarget the kite's own place stands in, which gives zero
// whenever the inner radius is above 0.
eng::Vec3 OpponentKiteController::ChangeDirection(eng::Vec3 currentPosition) {
  eng::Random& random = gameObject().engine().random();
  eng::Vec3 d{0};
  if (returnToBase) {
    const eng::Vec3 home = homeTarget ? homeTarget->position() : currentPosition;
    randomizedBase = home + eng::Vec3(0, random.range(-randomBaseOffset, randomBaseOffset), 0);
    d = randomizedBase - currentPosition;
  } else {
    const eng::Vec3 target = flyingTarget ? flyingTarget->position() : currentPosition;
    if (distanceFromTarget > radiusMinMax.y) {
      d = target - currentPosition;
    } else if (distanceFromTarget < radiusMinMax.x) {
      d = currentPosition - target;
    } else {
      const float a = random.range(-eng::kPi, eng::kPi);
      const float b = random.range(-eng::kPi / 4, eng::kPi / 4);
      // sin(b) reaches 0.71 at 45 degrees against a horizontal length of 1, so the steepest random
      // climb is about 35 degrees.
      d = {eng::trig::cos(a), eng::trig::sin(b), eng::trig::sin(a)};
    }
  }
  return eng::normalizedOrZero(d, 1e-5f);
}

void OpponentKiteController::onTick() {
  const float dt = gameObject().engine().fixedDeltaTime();
  eng::Random& random = gameObject().engine().random();
  eng::Transform& t = transform();

  if (delayStart > 0) {
    delayStart -= dt;
    return;
  }

  const eng::Vec3 here = t.position();
  distanceFromBase = glm::length(randomizedBase - here);
  distanceFromTarget = flyingTarget ? glm::length(flyingTarget->position() - here) : 0.0f;

  if (returnToBase && distanceFromBase < kBrakeDistance) {
    const float bodySpeed = body ? glm::length(body->velocity()) : 0.0f;
    // The first near tick with the body moving saves the turn speed and raises it; later ones test
    // for parking. A parked body has speed 0, which keeps the restored turn speed from starting
    // the braking again.
    if (turnSpeed != kBrakeTurnSpeed && bodySpeed != 0) {
      turnSpeedBackup = turnSpeed;
      turnSpeed = kBrakeTurnSpeed;
    } else if (distanceFromBase <= kParkDistance) {
      if (body) body->setVelocity(eng::Vec3(0));
      turnSpeed = turnSpeedBackup;
      return;  // parked
    }
  }

  if (changeAnim < 0) {
    prevAnim = currentAnim;
    currentAnim = ChangeAnim(currentAnim);
    changeAnim = random.range(changeAnimEveryFromTo.x, changeAnimEveryFromTo.y);
    timeSinceAnim = 0;
    prevSpeed = speed;
    if (currentAnim == 0) {
      speed = idleSpeed;
    } else {
      // With paces 1 to 2 and speeds 10 to 20, a pace of 1.5 gives 0.5 here and so speed 15.
      const float pace =
          eng::clamp01((currentAnim - animSpeedMinMax.x) / (animSpeedMinMax.y - animSpeedMinMax.x));
      speed = moveSpeedMinMax.x + (moveSpeedMinMax.y - moveSpeedMinMax.x) * pace;
    }
  }

  if (changeTarget < 0) {
    rotateTarget = ChangeDirection(here);
    changeTarget = returnToBase
                       ? kBaseHeadingEvery
                       : random.range(changeTargetEveryFromTo.x, changeTargetEveryFromTo.y);
    timeSinceTarget = 0;
  }

  // Near the band's edges the heading is forced up or down; the lower edge wins.
  const float h = here.y;
  // Only y is replaced, and it stays replaced after the kite leaves the margin, until the next
  // heading pick.
  if (h < yMinMax.x + kBrakeDistance || h > yMinMax.y - kBrakeDistance)
    rotateTarget.y = h < yMinMax.x + kBrakeDistance ? 1.0f : -1.0f;

  zturn = std::clamp(eng::signedAngle(rotateTarget, direction, eng::kUp), -kMaxBank, kMaxBank);

  changeAnim -= dt;
  changeTarget -= dt;
  timeSinceTarget += dt;
  timeSinceAnim += dt;

  if (glm::dot(rotateTarget, rotateTarget) >= kZeroVectorSqr) {
    lookRotation = eng::lookRotation(rotateTarget, eng::kUp);
    lookRotationSet_ = true;
  }

  if (lookRotationSet_)
    t.setRotation(eng::rotateTowards(t.rotation(), lookRotation, turnSpeed * dt));

  const float oldBank = prevz;
  if (zturn > prevz) {
    prevz += std::min(turnSpeed * dt, zturn - prevz);
  } else {
    prevz -= std::min(turnSpeed * dt, prevz - zturn);
  }
  prevz = std::clamp(prevz, -kMaxBank, kMaxBank);
  // Rolls by this tick's change alone; a turn about the forward axis leaves the heading as it is.
  t.rotateLocal(eng::kForward, prevz - oldBank);

  direction = t.rotation() * eng::kForward;

  float v;
  if (returnToBase && distanceFromBase < idleSpeed) {
    v = std::min(idleSpeed, distanceFromBase);  // slows down linearly as it closes in
  } else {
    // A zero blend time means the new speed at once (the ratio's limit).
    const float blend = switchSeconds > 0 ? eng::clamp01(timeSinceAnim / switchSeconds) : 1.0f;
    v = prevSpeed + (speed - prevSpeed) * blend;
  }
  if (body) body->setVelocity(direction * v);

  const eng::Vec3 now = t.position();
  if (now.y < yMinMax.x || now.y > yMinMax.y) {
    position = {now.x, std::min(std::max(now.y, yMinMax.x), yMinMax.y), now.z};
    t.setPosition(position);
  }
}
