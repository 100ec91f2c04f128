/*
 * Turns one stored tick stamp into a countdown that gates a button. onStart loads the stamp,
 * onUpdate works out the time left each frame and sets the panel and text from it, and
 * RewardBtnClick overwrites the stamp so that the wait begins again.
 */
#include "progress/TimeReward.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Widgets.h"
#include "progress/AttentionPulse.h"
#include "progress/Countdown.h"
#include "progress/Prefs.h"

namespace key = kites::prefs::key;

float TimeReward::secondsLeft() {
  uint64_t now = gameObject().engine().device().localClockTicks();
  // The field takes the checked stamp, so later calls start from the corrected value.
  RewardLastOpen = kites::countdown::notAfterNow(RewardLastOpen, now, key::kRewardLastOpen);
  return kites::countdown::secondsLeft(now, RewardLastOpen, msToWait);
}

// Exactly zero still counts as waiting, the same strict test as in onUpdate.
bool TimeReward::isRewardReady() { return secondsLeft() < 0; }

void TimeReward::setAnimation(bool on) {
  if (auto* pulse = gameObject().get<AttentionPulse>()) pulse->setEnabled(on);
}

void TimeReward::onStart() {
  RewardButton = gameObject().get<eng::Button>();
  std::string stored = kites::prefs::getString(key::kRewardLastOpen);
  if (!stored.empty() && !kites::countdown::parseTicks(stored, RewardLastOpen))
    eng::log::error("stored \"RewardLastOpen\" = \"" + stored +
                    "\" is not a time in ticks; counting it as 0, so the timed reward is ready");
  RewardLastOpen = kites::countdown::storedTicks(stored);
  if (!isRewardReady()) {
    if (RewardButton) RewardButton->interactable = false;
    setAnimation(false);
  }
}

void TimeReward::onUpdate() {
  float left = secondsLeft();
  if (left < 0) {
    if (RewardButton) RewardButton->interactable = true;
    if (TimeWaitPanel) TimeWaitPanel->setActive(false);
    setAnimation(true);
  } else {
    // Only the panel and the text change here; onStart and RewardBtnClick are what disable the
    // button.
    if (TimeWaitPanel) TimeWaitPanel->setActive(true);
    if (RewardTimerText) RewardTimerText->text = kites::countdown::hoursText(left);
  }
}

void TimeReward::RewardBtnClick() {
  RewardLastOpen = gameObject().engine().device().localClockTicks();
  kites::prefs::setString(key::kRewardLastOpen, std::to_string(RewardLastOpen));
  // Covers a click that arrives before onStart has found the button.
  if (!RewardButton) RewardButton = gameObject().get<eng::Button>();
  if (RewardButton) RewardButton->interactable = false;
  if (TimeWaitPanel) TimeWaitPanel->setActive(true);
  setAnimation(false);
}
