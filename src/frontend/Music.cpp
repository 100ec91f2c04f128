#include "frontend/Music.h"

#include "platform/Engine.h"
#include "platform/audio/Audio.h"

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
}

void Music::onDestroy() {
  if (instanceRef.get() == this) instanceRef = nullptr;
}
