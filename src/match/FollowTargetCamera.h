#pragma once
// A camera that trails its target smoothly and turns to face it. Both steps scale with
// the frame's game time, so a paused match holds the view still.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace eng {
class GameObject;
}

class FollowTargetCamera : public eng::Component {
 public:
  eng::Ref<eng::GameObject> TargetObject;  // followed through its transform
  float MoveSmoothTime = 0.3f;             // seconds
  float RotationSpeed = 6;                 // turning rate factor; <= 0 leaves the turn alone
  eng::Vec3 Offset{0, 15, 0};              // wanted position in the target's own frame
  bool Enabled = true;
  bool isMoveCamera = false;  // the position follows (the turn always does)

  eng::Vec3 velocity() const { return velocity_; }

  void onUpdate() override;

 private:
  eng::Vec3 velocity_{0};  // smoothing velocity, carried from frame to frame
};
