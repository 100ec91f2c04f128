#pragma once
// The coin wallet: the only place that adds coins to the stored balance, each credit
// flushed to storage before it returns. When the menu scene starts it banks the coins
// earned in the match just left.
#include <cstdint>

#include "platform/Component.h"
#include "platform/ui/Widgets.h"

class SetScore : public eng::Component {
 public:
  // Shows "Score" in plain decimal digits: the leaderboard report parses this text.
  eng::Label* bestScoreLabel = nullptr;
  int32_t newScore = 0;    // match coins banked by the last start-of-scene credit
  int32_t oldScore = 0;    // balance before the last credit
  int32_t TotalScore = 0;  // balance after the last credit
  int32_t AdScore = 0;     // what the next UpdateCoins credits; set by the caller first

  void UpdateCoins();
  void GiveCoins(int coins);
  // The coin-reward video completed: 500 coins, then back to the main panel.
  void AddCoins();
  // After AddCoins has banked the reward: the menu shows its main panel.
  eng::Signal<> onRewardBanked;

  // Banks the match coins once, on the first frame of the menu scene.
  void onStart() override;

 private:
  void credit(int32_t coins);
  void showBalance();
};
