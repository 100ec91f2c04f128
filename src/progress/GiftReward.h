#pragma once
// The gift button and its wait between collections: ready once the wait since the
// stored "GiftLastOpen" is over, counting down until then, with a video offer that makes
// it ready at once. The grant itself is MainMenu.CollectGift's.
#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace eng {
class Button;
class GameObject;
class Label;
}  // namespace eng

class GiftReward : public eng::Component {
 public:
  // Milliseconds between collections as the scene sets it (50 minutes). The same wait
  // holds right after a collection and after any reload, so the countdown shows the
  // wait that really applies.
  float msToWait = 3000000;
  eng::Label* RewardTimerText = nullptr;
  eng::GameObject* RewardAvailImg = nullptr;    // shown while the gift is ready
  eng::GameObject* rewardedAdButton = nullptr;  // the free-gift video, offered while waiting
  uint64_t GiftLastOpen = 0;                    // last collection, local ticks

  // The gift was collected: the long wait starts now.
  void RewardBtnClick();
  // The free-gift video completed: ready from the next frame, in memory only.
  void GiveFreeReward();

  // Seconds still to wait; the gift is ready at 0 or less.
  float secondsLeft();
  bool ready() { return secondsLeft() <= 0; }

  void onStart() override;
  void onUpdate() override;

 private:
  void setAnimation(bool on);

  eng::Button* RewardButton = nullptr;
  std::string GiftOpenString;  // "GiftLastOpen" as read at start
};
