/*
 * Moves the kite once per physics tick from flags that the button handlers set beforehand. onTick
 * checks both string ends for all the helpers, lets fly make the moves, then undoes a descent
 * below the floor. While the string is entangled, fly updates only the distance label. The sway
 * rate and side stay the same between calls to MoveCheck.
 */
#include "match/HelicopterController.h"

#include <cmath>

#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Widgets.h"

namespace {
// Sway rates above this turn the kite to the right.
constexpr float kRightSwayAbove = 325;
}  // namespace

void HelicopterController::Dheel(bool check) { isDheel_ = check; }

void HelicopterController::Kheench(bool check) { isKheench_ = check; }

void HelicopterController::MoveCheck(bool check) {
  isMove_ = check;
  randomTurnForce = gameObject().engine().random().range(MinTurnForce, MaxTurnForce);
  // The bound itself counts as left: a rate of 326 sways right, 325 left.
  isRightRotation = randomTurnForce > kRightSwayAbove;
  if (!GmScript || GmScript->Cameras.size() < 2 || !GmScript->Cameras[1]) return;
  if (GmScript->Cameras[1]->activeInHierarchy() && airEffect) airEffect->setActive(check);
}

void HelicopterController::InPeach() {
  isDheel_ = false;
  isKheench_ = false;
  // Goes through MoveCheck rather than clearing the flag directly, so a new sway is drawn and the
  // air effect can be switched off too.
  MoveCheck(false);
  if (auto* body = gameObject().get<eng::RigidBody>()) body->setKinematic(false);
}

std::string HelicopterController::distanceLabel(float distance) {
  return std::to_string(std::llround(distance * 10.0f)) + " MT";
}

float HelicopterController::planarStringLength() const {
  if (!RopePoint || !KitePoint) return 0;
  const eng::Vec3 r = RopePoint->position();
  const eng::Vec3 k = KitePoint->position();
  return std::sqrt((k.x - r.x) * (k.x - r.x) + (k.y - r.y) * (k.y - r.y));
}

// climb turns about the reversed forward axis, so this is the z part of that axis: a forward of
// (0, 0, -1) gives 1.
float HelicopterController::climbTurn() const { return -transform().forward().z; }

void HelicopterController::climb(float dt) {
  transform().rotateAround(RopePoint->position(), -transform().forward(), speed * dt);
}

void HelicopterController::sway(float dt) {
  const float degrees = randomTurnForce * dt;
  if (isRightRotation) {
    if (RotationPointRight)
      transform().rotateAround(RotationPointRight->position(), transform().right(), degrees);
  } else if (RotationPoinLeft) {
    transform().rotateAround(RotationPoinLeft->position(), -transform().right(), degrees);
  }
}

// A positive step pulls in and a negative one lets out: from 10 units away, 0.5 leads to 9.5 and
// -0.5 to 10.5. At zero distance there is no direction to divide out, so the kite stays on the
// anchor.
void HelicopterController::moveTowardAnchor(float step) {
  const eng::Vec3 p = transform().position();
  const eng::Vec3 r = RopePoint->position();
  const eng::Vec3 d = r - p;
  const float length = glm::length(d);
  // Only a pull can land on the anchor; letting string out never snaps.
  if (length == 0 || (step >= 0 && length <= step)) {
    transform().setPosition(r);
    return;
  }
  transform().setPosition(p + d / length * step);
}

void HelicopterController::easeKitePoint(eng::Vec3 target, float dt) {
  // Eased from the kite's own scale, not the point's: the point settles at one value.
  const eng::Vec3 from = transform().localScale();
  // Clamped so that a high speed cannot carry the scale past its target.
  const float t = eng::clamp01(speed * dt);
  KitePoint->setLocalScale(from + (target - from) * t);
}

void HelicopterController::onTick() {
  if (!RopePoint || !KitePoint) return;
  // Only the position is restored, and only for a descent: with a floor of 5, a move from 5.1 to
  // 4.9 is undone, but one from 4.0 to 4.2 stands.
  const eng::Vec3 before = transform().position();
  fly();
  const eng::Vec3 after = transform().position();
  // Caught on the roofs: the kite keeps turning where it is, and can be flown out.
  if (after.y < floorY && after.y < before.y) transform().setPosition(before);
}

void HelicopterController::fly() {
  const float dt = gameObject().engine().fixedDeltaTime();
  const RopeState string = rope();

  // This climb comes on top of the branches below, so holding pull as well turns the kite twice in
  // one tick while the string is above its minimum.
  if (isMove_ && !string.isPeach) {
    climb(dt);
    easeKitePoint(newScale_, dt);
  }

  if (DistanceText)
    DistanceText->text = distanceLabel(glm::length(RopePoint->position() - KitePoint->position()));

  // Loosening wins over pulling when both are held.
  if (isDheel_ && !string.isPeach) {
    range_ = planarStringLength();
    if (range_ < MaxRopeDistance) moveTowardAnchor(-dheelSpeed * dt);
    sway(dt);
    easeKitePoint(oldScale_, dt);
  } else if (isKheench_) {
    if (string.isPeach) return;
    range_ = planarStringLength();
    if (range_ > minRopeDistance) {
      moveTowardAnchor(speed * dt);
      climb(dt);
      easeKitePoint(newScale_, dt);
    } else {
      sway(dt);
    }
  } else {
    // With no button held, the kite rests during the first second of the match; after that it
    // sways, and is pushed out again if its string is too short.
    if (isMove_ || string.isPeach || string.isStart) return;
    range_ = planarStringLength();
    sway(dt);
    if (range_ < minRopeDistance) {
      moveTowardAnchor(-dheelSpeed * dt);
      sway(dt);
    }
    easeKitePoint(oldScale_, dt);
  }
}

void HelicopterController::onCollisionEnter(const eng::Collision& c) {
  if (!c.gameObject || !c.gameObject->compareTag("Wall") || !HelicopterModel) return;
  // The torque grows with the mass: at 1.3 and a mass of 2 it is 936.
  HelicopterModel->addRelativeTorque({0, turnForcePercent * HelicopterModel->mass * 360.0f, 0});
}
