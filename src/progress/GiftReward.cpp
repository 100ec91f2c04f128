#include "progress/GiftReward.h"

#include <string>

#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"

void GiftReward::RewardBtnClick() {
  msToWait = 43200000;
  GiftLastOpen = gameObject().engine().device().localClockTicks();
  kites::prefs::setString(kites::prefs::key::kGiftLastOpen, std::to_string(GiftLastOpen));
  if (auto* button = gameObject().get<eng::Button>()) button->interactable = false;
}
