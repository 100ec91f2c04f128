#pragma once
// The game service as the menu's rewards see it: right after changing a stored counter
// that an achievement reads, they ask for a check. The service lives a floor above the
// rewards and is found by this type.
#include "platform/Component.h"

class AchievementCheck : public eng::Component {
 public:
  virtual void CheckForUnlock() = 0;
};
