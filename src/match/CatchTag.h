#pragma once
// A tag over the falling cut kite, drawn over the scene: what catching it is worth, so
// that a player sees it fall and knows to fly their string to it.
#include <vector>

#include "platform/Component.h"

namespace eng {
class Camera;
class Label;
class Widget;
}  // namespace eng

class PlayerRope;

class CatchTag : public eng::Component {
 public:
  eng::Widget* tag = nullptr;         // on the canvas, hidden while nothing falls
  eng::Label* text = nullptr;         // "+10", or "Catch!" once the bonus is spent
  PlayerRope* rope = nullptr;         // knows what the next catch pays
  float above = 3.6f;                 // world units over the kite's centre
  std::vector<eng::Camera*> cameras;  // the views the screen can show; none: any camera

  void onLateUpdate() override;
};
