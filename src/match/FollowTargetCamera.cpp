/*
 * Eases the camera towards a spot fixed in the target's frame, then turns it from its new
 * position.
 */
#include "match/FollowTargetCamera.h"

#include "platform/Engine.h"

void FollowTargetCamera::onUpdate() {
  eng::GameObject* target = TargetObject.get();
  if (!target || !Enabled) return;
  const float dt = gameObject().engine().deltaTime();
  eng::Transform& self = transform();
  const eng::Transform& goal = target->transform();
  if (isMoveCamera) {
    self.setPosition(eng::smoothDamp(self.position(), goal.transformPoint(Offset), velocity_,
                                     MoveSmoothTime, dt));
  }
  if (RotationSpeed > 0) {
    const eng::Quat look = eng::lookRotation(goal.position() - self.position(), eng::kUp);
    // At 0.02 s and speed 6 a frame covers 0.12 of the remaining turn; the clamp stops long frames
    // overshooting.
    self.setRotation(eng::slerp(self.rotation(), look, eng::clamp01(dt * RotationSpeed)));
  }
}
