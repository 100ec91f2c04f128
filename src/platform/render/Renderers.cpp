/*
 * Advances animators' bend phase with game time, picks the camera the screen shows, and projects
 * world points into a camera's picture.
 */
#include "platform/render/Renderers.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/Trig.h"

namespace eng {

void Animator::onUpdate() {
  // Two strokes a second at speed 1, in game time so that a paused match stands still.
  phase += gameObject().engine().deltaTime() * speed * 2.0f * kPi * 2.0f;
  // Resets just past 1000 whole turns, so the sine barely jumps while the float stays small enough
  // to advance smoothly.
  if (phase > 2.0f * kPi * 1000.0f) phase = 0;
}

Camera* activeCamera(const std::vector<Camera*>& cameras) {
  Camera* best = nullptr;
  for (Camera* c : cameras)
    if (c && c->isActiveAndEnabled() && (!best || c->depth >= best->depth)) best = c;
  return best;
}

Camera* activeCamera(Engine& engine) { return activeCamera(engine.findObjectsOfType<Camera>()); }

ViewPoint viewPoint(const Camera& cam, Vec3 world, float aspect) {
  ViewPoint v;
  const Vec3 local = cam.transform().inverseTransformPoint(world);
  v.depth = local.z;
  // The 0.01 floor keeps the divisions by depth below away from zero, even with nearClip at 0.
  v.inFront = local.z > std::max(cam.nearClip, 0.01f);
  if (!v.inFront) return v;
  // Half the view's height at depth 1: 90 degrees gives 1, so local (2, 1, 4) at aspect 2 lands at
  // (0.25, 0.25).
  const float halfHeight =
      eng::trig::tan(0.5f * std::clamp(cam.fieldOfView, 1.0f, 170.0f) * kDeg2Rad);
  v.ndc = {local.x / (local.z * halfHeight * aspect), local.y / (local.z * halfHeight)};
  return v;
}

}  // namespace eng
