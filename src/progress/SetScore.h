#pragma once
// The menu's coin counter: its label follows the coin balance, and it pays the coin
// video. The balance itself is the wallet's.
#include "platform/Component.h"
#include "platform/ui/Widgets.h"

class SetScore : public eng::Component {
 public:
  // Shows "Score" in plain decimal digits, following every change.
  eng::Label* bestScoreLabel = nullptr;

  static constexpr int kCoinVideoCoins = 500;
  // The coin-reward video completed: 500 coins, then back to the main panel.
  void AddCoins();
  // After AddCoins has banked the reward: the menu shows its main panel.
  eng::Signal<> onRewardBanked;

  void onAwake() override;
};
