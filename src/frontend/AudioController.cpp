/*
 * Keeps the sound object and its two buttons in step: a press switches the object, stores 1 or 0
 * and swaps the buttons, using the reference that the frame update refreshes.
 */
#include "frontend/AudioController.h"

#include "platform/Engine.h"
#include "progress/Prefs.h"

namespace prefs = kites::prefs;

void AudioController::onStart() {
  eng::GameObject* s = Sound.get();
  // Without a sound object the buttons keep the scene's state.
  if (!s) return;
  const bool muted = !s->activeSelf();
  if (on) on->setActive(muted);
  if (off) off->setActive(!muted);
}

void AudioController::onUpdate() {
  if (eng::GameObject* found = gameObject().engine().findWithTag("audio")) Sound = found;
}

void AudioController::Mute() {
  if (eng::GameObject* s = Sound.get()) s->setActive(false);
  prefs::setInt(prefs::key::kMusicMuted, 1);
  if (on) on->setActive(true);
  if (off) off->setActive(false);
}

void AudioController::UNMute() {
  if (eng::GameObject* s = Sound.get()) s->setActive(true);
  prefs::setInt(prefs::key::kMusicMuted, 0);
  if (off) off->setActive(true);
  if (on) on->setActive(false);
}
