#pragma once
// The "Real fight" mode of the player's kite: while locked the player works the string
// (hold Pull in or Let out, or neither) against an opponent that plays a readable style,
// and a tension meter shows who is winning instead of the health bar and CUT. The lock
// ends in the same cut, or the same loss, as the tap fight. Off by default; the stored
// "RealFight" = 1 turns it on for the next lock.
#include <memory>
#include <vector>

#include "match/LockFight.h"
#include "match/StringContest.h"
#include "platform/Ref.h"

namespace eng {
class Label;
class Slider;
}  // namespace eng

class HelicopterController;
class PlayerRope;
class Wind;

class RealFight : public LockFight {
 public:
  // What the fight's labels say: a language key, and the English text for when no
  // language is loaded. The opponent's three moves follow StringMove's order.
  struct Words {
    const char* key;
    const char* english;
  };
  enum Word {
    kSharper,
    kWeaker,
    kAbove,
    kBelow,
    kUpwind,
    kDownwind,
    kEvenStrings,
    kOpponentWaits,
    kOpponentPulls,
    kOpponentLetsOut,
    kWordCount
  };
  static constexpr Words kWords[kWordCount] = {
      {"fight_edge_sharper", "sharper thread"},
      {"fight_edge_weaker", "weaker thread"},
      {"fight_edge_above", "above them"},
      {"fight_edge_below", "below them"},
      {"fight_edge_upwind", "upwind"},
      {"fight_edge_downwind", "downwind"},
      {"fight_edge_even", "even strings"},
      {"fight_opponent_waits", "Opponent waits"},
      {"fight_opponent_pulls", "Opponent pulls"},
      {"fight_opponent_lets_out", "Opponent lets out"},
  };
  static constexpr double kStyleSeconds = 1.5;  // the opponent holds each move this long
  static constexpr int kOpponentThread = 2;     // the opponents' thread, mid-range

  static bool modeOn();

  PlayerRope* rope = nullptr;
  HelicopterController* heli = nullptr;
  Wind* wind = nullptr;
  eng::GameObject* meter = nullptr;            // panel shown while a real fight runs
  eng::Slider* tensionBar = nullptr;           // 0 = the player is cut, 1 = the opponent
  eng::Label* opponentText = nullptr;          // "Opponent pulls"
  eng::Label* edgeText = nullptr;              // what is on the player's side
  eng::GameObject* healthBar = nullptr;        // hidden during a real fight
  std::vector<eng::GameObject*> fightButtons;  // Let out and Pull in, shown while locked

  bool running() const override { return contest_ != nullptr; }
  const StringContest* contest() const { return contest_.get(); }
  StringMove opponentMove() const { return opponentMove_; }

  // PlayerRope's lock began against the opponent string `touched`.
  void lockBegan(eng::GameObject& touched) override;
  void onUpdate() override;

 private:
  StringMove playerMove() const;
  void nextOpponentMove();
  void finish(int result);
  void showMeter(bool on);

  std::unique_ptr<StringContest> contest_;
  StringMove opponentMove_ = StringMove::kWait;
  double nextMoveAt_ = 0;
};
