#pragma once
// A second countdown button of the gift's kind with its own stored time
// ("RewardLastOpen"). It only gates its button; what the button grants is the scene's.
#include <cstdint>

#include "platform/Component.h"

namespace eng {
class Button;
class GameObject;
class Label;
}  // namespace eng

class TimeReward : public eng::Component {
 public:
  float msToWait = 3000000;  // milliseconds between collections, as the scene sets it
  eng::Label* RewardTimerText = nullptr;
  eng::GameObject* TimeWaitPanel = nullptr;  // shown while waiting

  // The reward was collected: its wait starts now.
  void RewardBtnClick();
  // Kept for the ad routing; a timed reward has no free video.
  void GiveFreeGift() {}
  // Ready only once the wait is more than over.
  bool isRewardReady();
  float secondsLeft();

  void onStart() override;
  void onUpdate() override;

 private:
  void setAnimation(bool on);

  eng::Button* RewardButton = nullptr;
  uint64_t RewardLastOpen = 0;  // last collection, local ticks
};
