#pragma once
// Moves its kite with the two input axes inside a box, tilts it with its sideways speed,
// and takes 10 off its health bar each time it touches an opponent's string.
#include <cstdint>

#include "platform/Component.h"

namespace eng {
class Label;
class RigidBody;
class Slider;
}  // namespace eng

// The box the kite must stay in, world units.
struct Boundary {
  float xMin = 0, xMax = 0, zMin = 0, zMax = 0, yMin = 0, yMax = 0;
};

class SinglePlayerController : public eng::Component {
 public:
  static constexpr float kStringDamage = 10;

  eng::Label* CutText = nullptr;  // shown when an opponent's string is touched
  float speed = 0;                // units per second at full stick
  float tilt = 0;                 // degrees of turn per unit of sideways speed
  Boundary boundary;
  eng::Slider* healthSlider = nullptr;
  int32_t maxHealth = 100;

  void UpButtonPress();

  void onStart() override;
  void onTick() override;
  void onTriggerEnter(eng::BoxCollider& other) override;

 private:
  void keepInside();
  eng::RigidBody* body() const;
};
