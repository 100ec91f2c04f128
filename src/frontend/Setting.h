#pragma once
// The settings panel: the sound-effects and music volume sliders and the vibration
// switch, all three stored ("SoundVolume" and "MusicVolume" in percent, "Vibration").
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class AudioSource;
class Engine;
class GameObject;
class Slider;
}  // namespace eng

class Setting : public eng::Component {
 public:
  std::vector<eng::Ref<eng::AudioSource>> SoundFx;  // set by the effects slider
  eng::Ref<eng::AudioSource> Music;                 // the music object's source; found at start
  eng::Slider* musicSlider = nullptr;               // 0..1
  eng::Slider* soundSlider = nullptr;               // 0..1
  // 0 shown while vibration is on, 1 while it is off.
  std::vector<eng::GameObject*> VibrationSprites;

  void SoundFxSlider(eng::Slider* slider);
  void MusicSlider(eng::Slider* slider);
  // 0 switches vibration on, any other value off.
  void Vibration(int32_t check);

  // The stored volumes on the sliders and the sources; the scene calls it once it has
  // wired the panel, which stays hidden (and so unstarted) until it is opened.
  void restore();
  // Every sound of the loaded scenes but the music at the stored effects volume: for a
  // scene with no settings panel (the match), whose sounds the slider never reaches.
  static void applyStoredEffectsVolume(eng::Engine& engine);

  void onStart() override;

 private:
  void showVibration();
};
