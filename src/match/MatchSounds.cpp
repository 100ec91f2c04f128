/*
 * Finds a source by scanning for its clip name; the first match wins, and an unknown name plays
 * nothing.
 */
#include "match/MatchSounds.h"

#include "platform/Engine.h"
#include "platform/audio/Audio.h"

void MatchSounds::play(const std::string& clip) {
  if (eng::AudioSource* s = source(clip)) s->play();
}

eng::AudioSource* MatchSounds::source(const std::string& clip) const {
  for (eng::AudioSource* s : sources)
    if (s && s->clip == clip) return s;
  return nullptr;
}

MatchSounds* MatchSounds::find(const eng::Component& from) {
  return from.gameObject().engine().findObjectOfType<MatchSounds>();
}
