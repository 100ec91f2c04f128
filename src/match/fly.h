#pragma once
// A simple kite flight: w / s / d / a (or buttons) climb, dive and turn the kite, and
// two hold buttons let string out or pull it in between a shortest and a longest length
// from the string's anchor. String length is measured in the x-y plane only.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace eng {
class RigidBody;
class Transform;
}  // namespace eng

class fly : public eng::Component {
 public:
  eng::RigidBody* rb = nullptr;          // taken at start
  float changeRate = 45;                 // roll rate of the turns, degrees per second
  float downRate = 100;                  // pitch rate of the dive, degrees per second
  float speed = 0;                       // letting out and pulling in, units per second
  eng::Transform* RoprePoint = nullptr;  // the string's anchor end
  float minRopeDistance = 0;             // pulling stops here
  float MaxRopeDistance = 0;             // letting out stops here

  // Planar string length from the kite at `kite` to the anchor at `anchor`.
  static float stringLength(eng::Vec3 kite, eng::Vec3 anchor);

  void Upp();
  void Ddown();
  void Rright();
  void Lleft();
  void Dheel(bool check);
  void Kheench(bool check);

  float range() const { return range_; }

  void onStart() override;
  void onTick() override;
  void onUpdate() override;

 private:
  // Moves of one frame add up: each starts where the previous one left the kite.
  eng::Vec3 base() const;
  void moveTo(eng::Vec3 p);
  void faceAnchor();

  bool isDheel = false;
  bool isKheench = false;
  float range_ = 0;
  bool moved_ = false;  // a move is waiting for the next physics step
  eng::Vec3 target_{0};
};
