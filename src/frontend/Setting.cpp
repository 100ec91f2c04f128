/*
 * Carries volumes and the vibration choice between the stored preferences, the sliders and the
 * audio sources. At start the music source is looked up before restore(), because restore() pushes
 * the stored volumes through the sliders' own handlers and the music handler needs that source to
 * reach it.
 */
#include "frontend/Setting.h"

#include "frontend/Music.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"

namespace prefs = kites::prefs;

void Setting::onStart() {
  // The music object may be switched off by the mute button; it is still the one to set.
  if (::Music* music = ::Music::instanceRef.get()) {
    // The member Music hides the class of that name in here, so the type has to be written
    // ::Music.
    Music = music->source();
  } else if (auto* found = gameObject().engine().findObjectOfType<::Music>()) {
    Music = found->source();
  }
  restore();
  showVibration();
}

// May run before onStart: MusicSlider() then skips the empty Music, and the call from onStart
// reaches the source.
void Setting::restore() {
  // Each slider's change handler stores and applies its value; the same value stores nothing.
  if (soundSlider) {
    soundSlider->setValue(prefs::volume(prefs::key::kSoundVolume));
    SoundFxSlider(soundSlider);
  }
  if (musicSlider) {
    musicSlider->setValue(prefs::volume(prefs::key::kMusicVolume));
    MusicSlider(musicSlider);
  }
}

void Setting::SoundFxSlider(eng::Slider* slider) {
  if (!slider) return;
  prefs::setVolume(prefs::key::kSoundVolume, slider->value());
  for (auto& source : SoundFx)
    if (eng::AudioSource* s = source.get()) s->setVolume(slider->value());
}

void Setting::MusicSlider(eng::Slider* slider) {
  if (!slider) return;
  prefs::setVolume(prefs::key::kMusicVolume, slider->value());
  if (eng::AudioSource* s = Music.get()) s->setVolume(slider->value());
}

void Setting::applyStoredEffectsVolume(eng::Engine& engine) {
  const float v = prefs::volume(prefs::key::kSoundVolume);
  for (eng::AudioSource* s : engine.findObjectsOfType<eng::AudioSource>(true))
    if (!s->gameObject().get<::Music>()) s->setVolume(v);
}

void Setting::Vibration(int32_t check) {
  prefs::setInt(prefs::key::kVibration, check);
  showVibration();
}

void Setting::showVibration() {
  // Stored the other way round: 0 is on, so Vibration(0) shows sprite 0 and hides sprite 1.
  const bool on = prefs::getInt(prefs::key::kVibration) == 0;
  if (VibrationSprites.size() > 0 && VibrationSprites[0]) VibrationSprites[0]->setActive(on);
  if (VibrationSprites.size() > 1 && VibrationSprites[1]) VibrationSprites[1]->setActive(!on);
}
