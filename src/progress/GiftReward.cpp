/*
 * Counts down from the last collection and switches the button, picture and video offer when the
 * wait ends. Everything follows from GiftLastOpen and the device's local clock: collecting sets it
 * to now, a finished video sets it to 0, and the next onUpdate shows the result.
 */
#include "progress/GiftReward.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/AttentionPulse.h"
#include "progress/Countdown.h"
#include "progress/Prefs.h"

namespace key = kites::prefs::key;

namespace {
void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

float GiftReward::secondsLeft() {
  uint64_t now = gameObject().engine().device().localClockTicks();
  // The result goes back into the member, so later calls count from the adjusted time.
  GiftLastOpen = kites::countdown::notAfterNow(GiftLastOpen, now, key::kGiftLastOpen);
  return kites::countdown::secondsLeft(now, GiftLastOpen, msToWait);
}

void GiftReward::setAnimation(bool on) {
  // The pulse is looked for on the first child, not on the button's own object; without either,
  // nothing happens.
  const auto& children = transform().children();
  if (children.empty()) return;
  if (auto* pulse = children.front()->gameObject().get<AttentionPulse>()) pulse->setEnabled(on);
}

void GiftReward::onStart() {
  RewardButton = gameObject().get<eng::Button>();
  GiftOpenString = kites::prefs::getString(key::kGiftLastOpen);
  uint64_t parsed = 0;
  if (!GiftOpenString.empty() && !kites::countdown::parseTicks(GiftOpenString, parsed))
    eng::log::error("stored \"GiftLastOpen\" = \"" + GiftOpenString +
                    "\" is not a time in ticks; counting it as 0, so the gift is ready");
  GiftLastOpen = parsed;
  eng::log::info("gift last opened at " + std::to_string(GiftLastOpen) + " local ticks");
  // onUpdate only ever turns the button on. Turning it off for a wait is done here and in
  // RewardBtnClick, so a new way to start a wait must do it too.
  if (!ready() && RewardButton) RewardButton->interactable = false;
}

void GiftReward::onUpdate() {
  float left = secondsLeft();
  if (left <= 0) {
    if (RewardButton) RewardButton->interactable = true;
    show(RewardAvailImg, true);
    setAnimation(true);
    show(rewardedAdButton, false);
  } else {
    show(RewardAvailImg, false);
    show(rewardedAdButton, true);
    if (RewardTimerText) RewardTimerText->text = kites::countdown::hoursText(left);
  }
}

void GiftReward::RewardBtnClick() {
  GiftLastOpen = gameObject().engine().device().localClockTicks();
  kites::prefs::setString(key::kGiftLastOpen, std::to_string(GiftLastOpen));
  if (!RewardButton) RewardButton = gameObject().get<eng::Button>();
  if (RewardButton) RewardButton->interactable = false;
  setAnimation(false);
}

void GiftReward::GiveFreeReward() {
  // The store keeps the old collection time, so a reload before the gift is collected resumes the
  // old wait.
  GiftLastOpen = 0;
  if (RewardTimerText)
    RewardTimerText->text = eng::Translations::getOr("rewards_free_reward", "Free Reward");
}
