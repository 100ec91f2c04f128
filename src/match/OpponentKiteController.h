#pragma once
// Flies an opponent kite by itself: circles flyingTarget inside a ring and a height band,
// alternates an idle glide with flapping at a random pace and matching speed, turns
// smoothly towards headings re-picked at random intervals and banks into its turns. In
// return-to-base mode it flies to homeTarget instead and parks there.
#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Animator;
class RigidBody;
class Transform;
}  // namespace eng

class OpponentKiteController : public eng::Component {
 public:
  // Configuration, set per kite when the scene is built.
  float idleSpeed = 0;           // idle glide; also the start push and the slow-down radius at base
  float turnSpeed = 0;           // degrees per second, for heading and bank
  float switchSeconds = 0;       // speed blend time after a change of flight state
  float idleRatio = 0;           // chance (0..1) that a new flight state is idle
  eng::Vec2 animSpeedMinMax{0};  // pace range of a flapping state (x < y)
  eng::Vec2 moveSpeedMinMax{0};  // flying speed the pace range maps onto
  eng::Vec2 changeAnimEveryFromTo{0};    // seconds between flight-state changes
  eng::Vec2 changeTargetEveryFromTo{0};  // seconds between heading changes
  eng::Transform* homeTarget = nullptr;  // the base
  eng::Vec2 radiusMinMax{0};             // inner and outer radius of the ring around flyingTarget
  eng::Vec2 yMinMax{0};                  // lowest and highest height
  bool returnToBase = false;
  float randomBaseOffset = 5;  // largest vertical offset of the randomized base point
  float delayStart = 0;        // seconds before acting; negative starts at once with a push
  eng::Transform* flyingTarget = nullptr;  // the point the kite circles

  // State.
  eng::Animator* animator = nullptr;
  eng::RigidBody* body = nullptr;
  float changeTarget = 0;  // countdown to the next heading change
  float changeAnim = 0;    // countdown to the next flight-state change
  float timeSinceTarget = 0;
  float timeSinceAnim = 0;
  float prevAnim = 0;
  float currentAnim = 0;  // 0 = idle, otherwise the animation pace
  float prevSpeed = 0;
  float speed = 0;  // target speed of the current flight state
  float zturn = 0;  // wanted bank, degrees in [-45, 45]
  float prevz = 0;  // current bank, degrees in [-45, 45]
  float turnSpeedBackup = 0;
  eng::Vec3 rotateTarget{0};  // wanted heading
  eng::Vec3 position{0};      // corrected position of the height clamp
  eng::Vec3 direction{0};     // current forward axis
  eng::Vec3 randomizedBase{0};
  eng::Quat lookRotation{0, 0, 0, 0};  // all zero until first set
  float distanceFromBase = 0;
  float distanceFromTarget = 0;

  // Picks the next flight state (0 = idle, else a pace) and sets the animation pace.
  float ChangeAnim(float current);
  // Picks the next heading: unit length, or zero.
  eng::Vec3 ChangeDirection(eng::Vec3 currentPosition);

  void onAwake() override;
  void onTick() override;

 private:
  bool lookRotationSet_ = false;  // the heading turn waits for the first heading
};
