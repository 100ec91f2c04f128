#pragma once
// The mute and unmute buttons: they switch the sound object (tagged "audio") off and on.
// The object is looked up every frame, and remembered while it is off and cannot be found.
// The choice is stored ("MusicMuted") and the music object applies it when it wakes.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class GameObject;
}

class AudioController : public eng::Component {
 public:
  eng::GameObject* on = nullptr;    // the unmute button, shown while muted
  eng::GameObject* off = nullptr;   // the mute button, shown while sound plays
  eng::Ref<eng::GameObject> Sound;  // the sound object

  void Mute();
  void UNMute();

  void onStart() override;  // the buttons show what the music object does
  void onUpdate() override;
};
