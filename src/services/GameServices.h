#pragma once
// The online game service as the game uses it: signs the player in whenever a scene
// starts, unlocks the ten achievements from the stored counters, reports the coin
// balance to the leaderboard and opens the service's two screens.
#include <string>

#include "progress/AchievementCheck.h"

namespace eng::gameservice {
class SocialPlatform;
}  // namespace eng::gameservice

class GameServices : public AchievementCheck {
 public:
  static GameServices* Instance;  // the first live service object, if any
  bool isMenuScene = false;       // the menu's copy: reports the balance once signed in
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
  // Reports the wallet's coin balance to the leaderboard.
  void AddScoreToLeaderboard();
  void ShowLeaderboard();
  void ShowAchievements();

  GameServices();
  void onAwake() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void reportUnlockedSoFar();
};
