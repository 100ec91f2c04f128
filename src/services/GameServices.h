#pragma once
// The online game service as the game uses it: achievement checks and the leaderboard.
// Until the service is wired in, checks and reports are logged only.
#include "platform/Component.h"

namespace eng {
class Label;
}

class GameServices : public eng::Component {
 public:
  static GameServices* Instance;      // the live service object, if any
  eng::Label* playerScore = nullptr;  // the coin label whose number is reported

  // Unlocks at most one achievement whose stored condition now holds.
  void CheckForUnlock();
  // Reports the number shown on playerScore to the leaderboard.
  void AddScoreToLeaderboard();

  void onAwake() override;
  void onDestroy() override;
};
