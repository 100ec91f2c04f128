/*
 * Steps through the pictures at a fixed interval, wrapping at the end; enabling resets the time
 * but not the place in the list.
 */
#include "frontend/AvatarRoulette.h"

#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

void AvatarRoulette::onEnable() { elapsed_ = 0; }

void AvatarRoulette::onUpdate() {
  auto* image = gameObject().get<eng::Image>();
  if (!image || pictures.empty() || interval <= 0) return;
  elapsed_ += gameObject().engine().deltaTime();
  // A long frame advances several pictures: 0.25 s at 0.1 s each moves two on and keeps about 0.05
  // s.
  while (elapsed_ >= interval) {
    elapsed_ -= interval;
    index_ = (index_ + 1) % pictures.size();
  }
  image->picture = pictures[index_];
}
