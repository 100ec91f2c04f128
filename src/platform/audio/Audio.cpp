/*
 * Passes AudioSource calls to the engine's audio backend, with the component's own address as the
 * voice, and ties playback to enabling and disabling.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/Engine.h"

namespace eng {

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  gameObject().engine().audio().setVolume(this, volume_);
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) return;
  // Counts attempts: a clip the backend refuses still adds one, though playing_ stays false.
  ++plays_;
  playing_ = gameObject().engine().audio().play(this, clip, volume_, loop);
}

void AudioSource::stop() {
  playing_ = false;
  gameObject().engine().audio().stop(this);
}

void AudioSource::stopLooping() {
  loop = false;
  gameObject().engine().audio().endLoop(this);
}

bool AudioSource::isPlaying() const { return playing_; }

void AudioSource::onEnable() {
  if (playOnEnable) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDetach() { gameObject().engine().audio().stop(this); }

}  // namespace eng
