#include "platform/render/Renderers.h"

#include "platform/Engine.h"

namespace eng {

void Animator::onUpdate() {
  // Two strokes a second at speed 1, in game time so that a paused match stands still.
  phase += gameObject().engine().deltaTime() * speed * 2.0f * kPi * 2.0f;
  if (phase > 2.0f * kPi * 1000.0f) phase = 0;
}

}  // namespace eng
