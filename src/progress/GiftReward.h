#pragma once
// The gift button with its wait between collections. For now it restarts the wait when
// the gift is collected; the countdown comes with the timed gifts.
#include <cstdint>

#include "platform/Component.h"

namespace eng {
class Button;
}

class GiftReward : public eng::Component {
 public:
  float msToWait = 3000000;   // milliseconds between collections (50 minutes)
  uint64_t GiftLastOpen = 0;  // last collection, 100-ns ticks of the local clock

  // The gift was collected: a 12-hour wait starts now and the button turns off.
  void RewardBtnClick();
};
