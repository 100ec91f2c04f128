/*
 * Switches the sound object and swaps the two buttons, skipping whichever of them is null.
 */
#include "frontend/AudioController.h"

#include "platform/Engine.h"

void AudioController::onUpdate() {
  // A failed lookup must not clear Sound, or UNMute could not reach the object that Mute switched
  // off.
  if (eng::GameObject* found = gameObject().engine().findWithTag("audio")) Sound = found;
}

void AudioController::Mute() {
  if (eng::GameObject* s = Sound.get()) s->setActive(false);
  if (on) on->setActive(true);
  if (off) off->setActive(false);
}

void AudioController::UNMute() {
  if (eng::GameObject* s = Sound.get()) s->setActive(true);
  if (off) off->setActive(true);
  if (on) on->setActive(false);
}
