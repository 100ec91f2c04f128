/*
 * Draws the start health from the stored thread's range, scales the slider to it and recolours the
 * bar each frame by the share that is left. randHealth stays 0 until onStart has run, and onUpdate
 * does nothing before that.
 */
#include "match/PlayerHealth.h"

#include "match/SPGameManager.h"
#include "match/fly.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"

std::pair<int32_t, int32_t> PlayerHealth::healthRange(int32_t thread) {
  // Thread 2 draws from 250 to 299, thread 4 from 350 to 399.
  if (thread >= 0 && thread <= 4) return {150 + 50 * thread, 200 + 50 * thread};
  return {400, 450};
}

void PlayerHealth::onStart() {
  eng::Engine& engine = gameObject().engine();
  engine.setTimeScale(1);
  const auto [lo, hi] = healthRange(kites::prefs::getInt(kites::prefs::key::kThreadTexture));
  randHealth = engine.random().range(lo, hi);
  if (!healthSlider) return;
  healthSlider->minValue = 0;
  healthSlider->setMax(static_cast<float>(randHealth));
  healthSlider->setValue(static_cast<float>(randHealth));
}

void PlayerHealth::onUpdate() {
  if (!healthSlider || randHealth <= 0) return;
  // With a start health of 200 the bar turns low below 70.
  const bool low = healthSlider->value() < lowBelow * static_cast<float>(randHealth);
  healthSlider->fill = low ? lowColor : fullColor;
  // A hidden bar takes its warning mark with it.
  const bool mark = low && healthSlider->visible();
  if (lowMark && lowMark->activeSelf() != mark) lowMark->setActive(mark);
}

void PlayerHealth::TryAgainPress() {
  eng::Engine& engine = gameObject().engine();
  engine.setTimeScale(1);
  if (healthSlider) healthSlider->setValue(healthSlider->value() + 100);
  if (auto* simple = engine.findObjectOfType<fly>(true)) simple->setEnabled(true);
  if (auto* body = gameObject().get<eng::RigidBody>()) body->setKinematic(false);
  if (auto* manager = engine.findObjectOfType<SPGameManager>()) manager->PausePress();
}
