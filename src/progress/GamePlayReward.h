#pragma once
// Rewards time spent in one run of the game: a coin offer after 15 minutes, a gem offer
// after 30, each collected once per run (doubled by a video). Shows the running time,
// and on the exit panel the time left to the next reward. Running time is real time
// since launch, so a paused match does not stop it.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class GameObject;
class Label;
}  // namespace eng

class AchievementCheck;

class GamePlayReward : public eng::Component {
 public:
  static constexpr int kCoins = 500;  // per unit of the coin reward
  static constexpr int kGems = 5;     // per unit of the gem reward

  float GamePlayTime = 0;  // seconds of running time, refreshed every frame
  float TimeLeft = 0;      // seconds to the next reward's target
  eng::Label* TimerText = nullptr;
  eng::Label* GemsText = nullptr;  // follows the gem balance
  eng::Label* ExitPanelTimerText = nullptr;
  eng::GameObject* RewardAvailPanel = nullptr;
  eng::GameObject* CoinGlow = nullptr;
  eng::GameObject* GemGlow = nullptr;
  eng::GameObject* CloseBtn = nullptr;
  eng::GameObject* ExitRewardBtn = nullptr;
  // The reward panel's collect buttons; the first carries the attention animation.
  std::vector<eng::GameObject*> RewardButtons;
  eng::Ref<AchievementCheck> gameServices;

  // Collects the reward on offer, `reward` times (2 from the video).
  void CollectReward(int reward);

  bool coinOffered() const { return isCoinReward; }
  bool gemOffered() const { return isGemReward; }

  void onStart() override;
  void onUpdate() override;

 private:
  void openOffer();
  void setButtons(bool interactable);

  float TargetTime1 = 900;   // seconds: the coin reward
  float TargetTime2 = 1800;  // seconds: the gem reward
  bool isCoinReward = false;
  bool isGemReward = false;
};
