#pragma once
// The match's sound effects: one source per clip, so that a tap does not cut short the
// lock it follows. Behaviours ask for a clip by name; a clip the scene did not give is
// skipped.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace eng {
class AudioSource;
}

class MatchSounds : public eng::Component {
 public:
  // Clip names, files under data/sounds.
  static constexpr const char* kClick = "click";
  static constexpr const char* kFly = "fly";
  static constexpr const char* kLock = "lock";
  static constexpr const char* kTap = "tap";
  static constexpr const char* kCut = "cut";
  static constexpr const char* kCoin = "coin";
  static constexpr const char* kCatch = "catch";
  static constexpr const char* kWarn = "warn";
  static constexpr const char* kWin = "win";
  static constexpr const char* kLose = "lose";

  std::vector<eng::AudioSource*> sources;  // one per clip, set when the scene is built

  void play(const std::string& clip);
  eng::AudioSource* source(const std::string& clip) const;

  // The scene's sound object, or null; callers then stay silent.
  static MatchSounds* find(const eng::Component& from);
};
