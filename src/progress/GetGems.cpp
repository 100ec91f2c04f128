/*
 * Mirrors a gift's state on a card every frame: the open button while it is ready, the video
 * button while it waits, neither when there is no gift. Nothing is remembered between frames,
 * since readiness and time left are asked of the gift each time, and OpenGift asks again before
 * swapping the card for the gift panel.
 */
#include "progress/GetGems.h"

#include "platform/GameObject.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/Countdown.h"
#include "progress/DailyGift.h"
#include "progress/GiftReward.h"

namespace {
void show(eng::GameObject* o, bool on) {
  // refresh calls this every frame, so the object is touched only when its state really changes.
  if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void GetGems::OpenGift() {
  if (!gift || !gift->ready()) return;
  gameObject().setActive(false);
  show(giftPanel, true);
}

void GetGems::onEnable() { refresh(); }

void GetGems::onUpdate() { refresh(); }

void GetGems::refresh() {
  const bool ready = gift && gift->ready();
  show(openGiftButton, ready);
  show(videoButton, gift && !ready);
  if (!statusText) return;
  using eng::Translations;
  const std::string gems = std::to_string(DailyGift::kGemsPerUnit);
  if (!gift)
    statusText->text = "";
  else if (ready)
    statusText->text = eng::fillMarks(
        Translations::getOr("gems_gift_ready", "Your free gift is ready: {0} gems"), {gems});
  else
    statusText->text =
        eng::fillMarks(Translations::getOr("gems_gift_wait", "Next free gift ({0} gems) in {1}"),
                       {gems, kites::countdown::hoursText(gift->secondsLeft())});
}
