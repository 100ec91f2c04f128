#pragma once
// The online game service as the game uses it: signs the player in whenever a scene
// starts, unlocks the ten achievements from the stored counters, reports the coin
// balance to the leaderboard and opens the service's two screens.
#include <string>

#include "progress/AchievementCheck.h"

namespace eng {
class Label;
namespace gameservice {
class SocialPlatform;
}
}  // namespace eng

class GameServices : public AchievementCheck {
 public:
  static GameServices* Instance;      // the first live service object, if any
  eng::Label* playerScore = nullptr;  // the coin label whose number is reported
  bool isMenuScene = false;           // may look the coin label up itself
  std::string leaderboardID;
  // Configured and activated once per process, shared by every copy.
  static eng::gameservice::SocialPlatform* platform;

  // One row of the unlock table: the stored counter, its target and the achievement.
  struct Rule {
    const char* counter;
    int target;
    const char* achievement;
  };
  static constexpr int kRules = 10;
  static const Rule kUnlockRules[kRules];

  // Unlocks at most one achievement whose counter has reached its target.
  void CheckForUnlock() override;
  void UnlockAchievement(const std::string& achievementID);
  // Reports the number shown on playerScore to the leaderboard.
  void AddScoreToLeaderboard();
  void ShowLeaderboard();
  void ShowAchievements();

  GameServices();
  void onAwake() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void findCoinLabel();
  void reportUnlockedSoFar();
};
