#pragma once
// The one background-music object: the first one woken keeps playing through every
// later scene; a copy placed in a scene loaded later removes itself at once. It wakes
// with the stored music volume, and switched off when the player muted it.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class AudioSource;
}

class Music : public eng::Component {
 public:
  static eng::Ref<Music> instanceRef;  // the live music object; empty at launch

  // The sound source on this object that plays the music (clip, loop set in the scene).
  eng::AudioSource* source() const;

  void onAwake() override;
  void onDestroy() override;
};
