#include "frontend/Music.h"

#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "progress/Prefs.h"

eng::Ref<Music> Music::instanceRef;

eng::AudioSource* Music::source() const { return gameObject().get<eng::AudioSource>(); }

void Music::onAwake() {
  if (instanceRef && instanceRef.get() != this) {
    // Marked destroyed at once, so the copy's sound source is never enabled.
    gameObject().engine().destroy(&gameObject());
    return;
  }
  instanceRef = this;
  gameObject().engine().keepOnLoad(&gameObject());
  if (eng::AudioSource* s = source())
    s->setVolume(kites::prefs::volume(kites::prefs::key::kMusicVolume));
  // Off before its sound source is enabled, so that not a note plays.
  if (kites::prefs::getInt(kites::prefs::key::kMusicMuted) == 1) gameObject().setActive(false);
}

void Music::onDestroy() {
  if (instanceRef.get() == this) instanceRef = nullptr;
}
