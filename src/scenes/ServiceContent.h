#pragma once
// Deployment settings of the ad networks and the game service: unit identifiers, the
// fallback network's game identifier, test switches, and what the game service's
// console knows of each achievement (its title and rule, shown on the service's screen).
#include <vector>

#include "services/GameServiceIds.h"

namespace kites::content {

struct AdSettings {
  const char* bannerId = "house/banner";
  const char* rectangleBannerId = "house/medium-rectangle";
  const char* rewardedId = "house/rewarded";
  const char* rewardInterstitialId = "house/rewarded-interstitial";
  const char* fallbackGameId = "kites-fallback-game";
  const char* fallbackRewardedId = "Rewarded_Android";
  bool testMode = false;      // both networks' test units and test mode
  bool debugConsent = false;  // ask for consent as a test device in the consent region
};

inline const AdSettings& adSettings() {
  static const AdSettings s;
  return s;
}

struct AchievementText {
  const char* id;
  const char* title;
  const char* rule;
};

// In the order of the unlock table.
inline const std::vector<AchievementText>& achievementTexts() {
  static const std::vector<AchievementText> t = {
      {GameServiceIds::achievement_newbie, "Newbie", "Cut 3 kites."},
      {GameServiceIds::achievement_cutter, "Cutter", "Cut 10 kites."},
      {GameServiceIds::achievement_adventurer, "Adventurer", "Complete 5 levels."},
      {GameServiceIds::achievement_overtimer, "Overtimer", "Collect the play-time gem reward."},
      {GameServiceIds::achievement_unlucky, "Unlucky", "Lose 10 levels."},
      {GameServiceIds::achievement_explorer, "Explorer", "Complete 10 levels."},
      {GameServiceIds::achievement_collector, "Collector", "Spin the lucky wheel 3 times."},
      {GameServiceIds::achievement_fighter, "Fighter", "Cut 50 kites."},
      {GameServiceIds::achievement_champion, "Champion", "Complete 50 levels."},
      {GameServiceIds::achievement_king, "King of the Sky", "Complete all 100 levels."},
  };
  return t;
}

inline constexpr const char* kLeaderboardTitle = "Richest fliers";

}  // namespace kites::content
