#pragma once
// A decoration that circles an anchor point: turns about the vertical through the anchor
// (along its own down axis), keeping its distance.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class GameObject;
}

class BirdFly : public eng::Component {
 public:
  float speed = 0;                      // degrees per second of game time
  eng::Ref<eng::GameObject> RopePoint;  // the centre of the circle

  void onUpdate() override;
};
