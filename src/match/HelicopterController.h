#pragma once
// Flies the player's kite. Not by forces: every physics tick the kite is placed and turned
// directly from the three hold buttons (climb, loosen, pull) and from the planar length of
// its string, between the ground anchor and the kite's attachment point.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace eng {
class GameObject;
class Label;
class RigidBody;
class Transform;
}  // namespace eng

class SPGameManager;

// The two flags the flight reads from the player's string.
struct RopeState {
  bool isPeach = false;  // entangled with an opponent's string
  bool isStart = false;  // first second of the match
};

class HelicopterController : public eng::Component {
 public:
  // Scene references and settings, set when the scene is built.
  eng::RigidBody* HelicopterModel = nullptr;  // the kite's body (mass, wall spin)
  float MaxTurnForce = 0;                     // upper bound of the sway rate, degrees per second
  float MinTurnForce = 0;                     // lower bound of the sway rate, degrees per second
  float randomTurnForce = 0;                  // current sway rate, degrees per second
  float turnForcePercent = 1.3f;              // factor of the spin on wall contact
  eng::Transform* RopePoint = nullptr;        // ground anchor of the string
  eng::Transform* KitePoint = nullptr;        // string end on the kite; its local scale is eased
  float minRopeDistance = 0;                  // shortest planar string length
  float MaxRopeDistance = 0;                  // longest planar string length
  float speed = 0;       // climb in degrees/s, pull in units/s, and the scale easing rate
  float dheelSpeed = 0;  // letting string out and pushing back, units per second
  eng::Label* DistanceText = nullptr;  // "123 MT"
  // Reads the player's string; empty (no string on the kite) counts as both flags false.
  std::function<RopeState()> RopeScript;
  eng::GameObject* airEffect = nullptr;  // shown while moving in the alternative view
  bool isRightRotation = true;           // which side the kite sways to
  eng::Transform* RotationPointRight = nullptr;
  eng::Transform* RotationPoinLeft = nullptr;
  SPGameManager* GmScript = nullptr;  // its Cameras tell which view is showing
  // The kite's centre never sinks below this height: a kite flown down into the town
  // catches on the rooftops, in sight, instead of sinking out of view among the houses.
  float floorY = -1e9f;

  // Plugs in the player's string: any component with public bools isPeach and isStart.
  // The flags count as false once that component is gone.
  template <class Rope>
  void setRopeScript(Rope* rope) {
    eng::Ref<Rope> ref(rope);
    RopeScript = [ref] {
      Rope* r = ref.get();
      return r ? RopeState{r->isPeach, r->isStart} : RopeState{};
    };
  }

  // Hold buttons: true on press, false on release.
  void Dheel(bool check);
  void Kheench(bool check);
  // Also draws a new sway rate and side on every press and release.
  void MoveCheck(bool check);
  // After a cut: clears the three flags and unfreezes the kite.
  void InPeach();

  bool isDheel() const { return isDheel_; }
  bool isKheench() const { return isKheench_; }
  bool isMove() const { return isMove_; }
  float range() const { return range_; }  // last measured planar string length
  // The string length as the label shows it: 12.34 units -> "123 MT".
  static std::string distanceLabel(float distance);
  // Length from the anchor to the kite point with the depth axis left out.
  float planarStringLength() const;
  // Which way a climb turns the kite about its anchor now, as its face shows: 1 is
  // anticlockwise at full speed (as seen from the flyer's side), -1 clockwise, 0 none.
  float climbTurn() const;

  void onTick() override;
  void onCollisionEnter(const eng::Collision& c) override;

 private:
  RopeState rope() const { return RopeScript ? RopeScript() : RopeState{}; }
  void fly();  // one tick's moves, before the floor
  void climb(float dt);
  void sway(float dt);
  void moveTowardAnchor(float step);
  void easeKitePoint(eng::Vec3 target, float dt);

  bool isDheel_ = false;
  bool isKheench_ = false;
  bool isMove_ = false;
  float range_ = 0;
  eng::Vec3 newScale_{0.3f, 0.5f, 0.5f};  // kite-point scale while climbing or pulling
  eng::Vec3 oldScale_{0.5f, 0.5f, 0.5f};  // kite-point scale otherwise
};
