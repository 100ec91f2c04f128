#pragma once
// The result panel of the timed match: avatars, names and who won, decided once, the
// first time the panel shows; offers a rematch or the way back to the menu.
#include <cstdint>

#include "platform/Component.h"

namespace eng {
class GameObject;
class Image;
class Label;
}  // namespace eng

class SPGameManager;

class WinResults : public eng::Component {
 public:
  eng::Image* playerImg = nullptr;
  eng::Image* OpImg = nullptr;
  eng::GameObject* PlayerWinImg = nullptr;   // shown when the player won
  eng::GameObject* OpponenWinImg = nullptr;  // shown when the opponent won
  eng::GameObject* MatchTieText = nullptr;   // shown on a tie
  eng::Label* PlayerName = nullptr;
  eng::Label* OpName = nullptr;
  eng::Label* ScoreText = nullptr;  // both points, "3 : 1"
  eng::Label* CoinsText = nullptr;  // the coins this match earned
  eng::Label* GhostText = nullptr;  // against a shared match: both flights' points
  eng::Label* DailyText = nullptr;  // a daily sky's date and result code; hidden otherwise
  SPGameManager* manager = nullptr;

  // Buttons of the panel.
  void ReMatch();   // the same timed match again, with the same stored opponent
  void MainMenu();  // back to the menu scene

  bool decided() const { return decided_; }

  void onEnable() override;

 private:
  void decide();
  // A daily sky's result: its code, once the app has it, on the panel and in the
  // player's daily results.
  void sealDaily(int32_t day, int32_t points);
  bool decided_ = false;  // points that change after the panel first showed do not count
};
