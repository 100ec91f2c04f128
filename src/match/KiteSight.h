#pragma once
// Whether the player can see their own kite from the camera the screen shows: on screen,
// and not behind a house. Keeps a tag over the kite so that it reads apart from the
// opponents at a glance, and an arrow at the screen's edge while the kite is off it.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Camera;
class Widget;
}  // namespace eng

class KiteSight : public eng::Component {
 public:
  struct Box {
    eng::Vec3 lo, hi;
  };
  // The kite's centre counts as on screen this far inside the picture's edges (of 1).
  static constexpr float kEdgeMargin = 0.02f;

  eng::GameObject* kite = nullptr;
  std::vector<eng::Camera*> cameras;  // the views the screen can show; none: any camera
  std::vector<Box> occluders;         // what can stand between a camera and the kite
  eng::Widget* tag = nullptr;         // over the kite, on the canvas
  eng::Widget* edgeArrow = nullptr;   // points at the kite from the screen's edge
  float tagAbove = 3.4f;              // world units above the kite's centre
  // While true the tag stands aside (a fight is on and the kite is held still).
  std::function<bool()> quiet;

  bool seen() const { return onScreen_ && !hidden_; }
  bool onScreen() const { return onScreen_; }
  bool hidden() const { return hidden_; }
  // Whether a box stands on the straight line between two points.
  bool blocked(eng::Vec3 from, eng::Vec3 to) const;

  void onLateUpdate() override;  // after the cameras have moved
  void facts(std::vector<eng::Fact>& out) const override;

 private:
  bool onScreen_ = false;
  bool hidden_ = false;
};
