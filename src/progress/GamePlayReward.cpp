/*
 * Compares seconds since launch with two targets each frame and keeps an offer standing on the
 * reward panel until it is collected: coins first, then gems. onUpdate records which offer stands
 * in isCoinReward and isGemReward, and CollectReward pays by those members, so it pays nothing
 * before an update has set one. Two stored flags mark what was already paid; onStart clears them
 * for a new run, and both methods read them.
 */
#include "progress/GamePlayReward.h"

#include <string>

#include "platform/Engine.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/AchievementCheck.h"
#include "progress/AttentionPulse.h"
#include "progress/Countdown.h"
#include "progress/Prefs.h"
#include "progress/Wallet.h"

namespace prefs = kites::prefs;
namespace key = kites::prefs::key;
using kites::Wallet;

namespace {
void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void GamePlayReward::onStart() {
  Wallet::show(Wallet::kGems, GemsText);
  // The menu is the first scene of a run: a start this early is a new run.
  if (gameObject().engine().realTime() <= 20) {
    // These flags outlive the process. A start after second 20, such as a return from a match,
    // leaves them alone, so a reward already taken is not offered again in the same run.
    prefs::setInt(key::kCoinRewardCollected, 0);
    prefs::setInt(key::kGemRewardCollected, 0);
  }
}

void GamePlayReward::onUpdate() {
  eng::Engine& engine = gameObject().engine();
  if (!gameServices) gameServices = engine.findObjectOfType<AchievementCheck>();
  GamePlayTime = static_cast<float>(engine.realTime());
  if (TimerText)
    TimerText->text =
        eng::fillMarks(eng::Translations::getOr("rewards_play_time", "Play Time: {0}"),
                       {kites::countdown::minutesText(GamePlayTime)});

  bool coinCollected = prefs::getInt(key::kCoinRewardCollected) != 0;
  bool gemCollected = prefs::getInt(key::kGemRewardCollected) != 0;
  // Counts towards the coins until they are collected, then towards the gems: at 600 s that is 900
  // - 600 = 300 s; with the coins taken at 1000 s it is 1800 - 1000 = 800 s. With both collected,
  // TimeLeft keeps its last value.
  if (!coinCollected) {
    TargetTime1 = 900;
    TimeLeft = TargetTime1 - GamePlayTime;
  } else if (!gemCollected) {
    TargetTime2 = 1800;
    TimeLeft = TargetTime2 - GamePlayTime;
  }
  if (ExitPanelTimerText)
    ExitPanelTimerText->text =
        "Wait you are about to collect Reward in just: " + kites::countdown::minutesText(TimeLeft);

  // The coin offer stands only between the two targets. At 2000 s with nothing collected, the gem
  // branch below takes over and the coins are no longer offered.
  if (GamePlayTime > TargetTime1 && GamePlayTime < TargetTime2 && !coinCollected) {
    isCoinReward = true;
    isGemReward = false;
    show(CoinGlow, true);
    openOffer();
    return;
  }
  if (GamePlayTime > TargetTime2 && !gemCollected) {
    isCoinReward = false;
    isGemReward = true;
    show(GemGlow, true);
    show(CoinGlow, true);
    openOffer();
  }
}

// Repeated every frame while an offer stands, so the panel stays open, without its
// close button, until the reward is collected.
void GamePlayReward::openOffer() {
  show(RewardAvailPanel, true);
  show(CloseBtn, false);
  setButtons(true);
  if (!RewardButtons.empty() && RewardButtons.front())
    if (auto* pulse = RewardButtons.front()->get<AttentionPulse>()) pulse->setEnabled(true);
}

void GamePlayReward::setButtons(bool interactable) {
  for (eng::GameObject* o : RewardButtons)
    if (auto* b = o ? o->get<eng::Button>() : nullptr) b->interactable = interactable;
}

// isCoinReward and isGemReward stay set after a payment; it is the stored flag that makes a second
// call pay nothing.
void GamePlayReward::CollectReward(int reward) {
  eng::Engine& engine = gameObject().engine();
  if (isCoinReward && prefs::getInt(key::kCoinRewardCollected) == 0) {
    // The coins and the collected flag reach the disk together.
    prefs::FlushTogether together;
    // Widened before multiplying, so the product is formed in 64 bits: 500 * 2 = 1000 coins after
    // a video.
    Wallet::credit(Wallet::kCoins, int64_t{kCoins} * reward);
    show(RewardAvailPanel, false);
    show(CloseBtn, true);
    prefs::setInt(key::kCoinRewardCollected, 1);
  }
  if (isGemReward && prefs::getInt(key::kGemRewardCollected) == 0) {
    // The gems and the collected flags reach the disk together.
    prefs::FlushTogether together;
    Wallet::credit(Wallet::kGems, int64_t{kGems} * reward);
    show(RewardAvailPanel, false);
    show(CloseBtn, true);
    if (ExitPanelTimerText) ExitPanelTimerText->gameObject().setActive(false);
    // Stored before CheckForUnlock runs, so the check finds it already set.
    prefs::setInt(key::k20MinRewardCollected, 1);
    if (!gameServices) gameServices = engine.findObjectOfType<AchievementCheck>();
    if (gameServices) gameServices->CheckForUnlock();
    show(ExitRewardBtn, false);
    prefs::setInt(key::kGemRewardCollected, 1);
  }
  setButtons(false);
}
