#pragma once
// The wind of a real fight: a direction over the ground and a strength that wander
// slowly through a match, shown as chevrons on screen, clouds drifting with it and a flag
// on the player's roof; free kites drift downwind. Still, hidden and drawing no random numbers
// while the real fight is off.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Label;
}

class Wind : public eng::Component {
 public:
  static constexpr double kChangeSeconds = 5;  // a new aim for the wind this often
  static constexpr float kEase = 0.25f;        // share of the way to its aim per second

  eng::Label* indicator = nullptr;        // "Wind >>" etc., shown in the real fight
  eng::GameObject* viewCamera = nullptr;  // screen right is this camera's right
  std::vector<eng::GameObject*> clouds;   // drift with the wind over the town
  eng::Vec3 cloudCentre{0, 0, 0};
  float cloudReach = 90;                 // a cloud past this far comes back on the other side
  float cloudSpeed = 6;                  // units a second in a full wind
  eng::GameObject* flag = nullptr;       // turned to fly along the wind
  eng::GameObject* flagCloth = nullptr;  // stretched by the strength
  std::vector<eng::GameObject*> kites;   // drift downwind while they fly free, and lean
  float driftSpeed = 1.2f;               // units a second in a full wind
  float leanDegrees = 14;                // a kite's picture tilts this far in a full side wind

  bool blowing() const { return blowing_; }
  // Unit direction the wind blows toward (y = 0) and strength 0..1.
  eng::Vec3 direction() const;
  float strength() const { return strength_; }
  // How much the wind blows from `from` toward `to`, -1..1 times the strength.
  float along(eng::Vec3 from, eng::Vec3 to) const;

  void onStart() override;
  void onUpdate() override;
  void onTick() override;

 private:
  void aim();
  void show();
  void blow(float dt);
  void lean();

  struct Lean {
    eng::GameObject* kite;
    eng::GameObject* picture;
    eng::Quat base;  // the picture's own turn, the lean goes on top of it
  };
  std::vector<Lean> leans_;

  bool blowing_ = false;
  float angle_ = 0, strength_ = 0;
  float aimAngle_ = 0, aimStrength_ = 0;
  double nextAim_ = 0;
};
