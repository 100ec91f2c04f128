// The gift and the timed reward on the real menu scene, with the device clock moved by
// the test instead of waited for; and the countdown arithmetic they share.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/store/ProgressStore.h"
#include "progress/AttentionPulse.h"
#include "progress/Countdown.h"
#include "progress/GiftReward.h"
#include "progress/TimeReward.h"
#include "support/MenuFixture.h"
#include "support/StorePeek.h"
#include "support/TempFolder.h"

using namespace menutest;
namespace fs = std::filesystem;
namespace key = kites::prefs::key;
namespace countdown = kites::countdown;

namespace {

// One tick is 100 nanoseconds.
constexpr uint64_t kTicksPerSecond = 10000000;
// Twelve hours after 10:00 is 22:00, so the long gift wait ends on the same day.
const uint64_t kTen = eng::localTicksOf(2026, 12, 24, 10, 0, 0);  // 24 December, 10:00

const std::string kGift = "Canvas/mainMenu/GiftButton";
const std::string kGiftTimer = "Canvas/mainMenu/GiftButton/RewardTimerText";
const std::string kGiftReady = "Canvas/mainMenu/GiftButton/RewardAvailImg";
const std::string kGiftVideo = "Canvas/mainMenu/ShowFreeDailyRewardRewardedAd";
const std::string kCollect = "Canvas/GiftPanel/Dialog/CollectGift(1)";
const std::string kTimed = "Canvas/mainMenu/TimeReward";
const std::string kTimedWait = "Canvas/mainMenu/TimeReward/TimeWaitPanel";
const std::string kTimedTimer = "Canvas/mainMenu/TimeReward/TimeWaitPanel/RewardTimerText";

struct GiftFixture : MenuFixture {
  GiftFixture() {
    store().setInt(key::kLogin, 1);
    device().setClock(kTen);
  }
  GiftReward& gift() { return *obj(kGift)->get<GiftReward>(); }
  TimeReward& timed() { return *obj(kTimed)->get<TimeReward>(); }
  void moveSeconds(int64_t s) { device().moveClock(s * static_cast<int64_t>(kTicksPerSecond)); }
  bool giftWaiting() {
    return !button(kGift)->interactable && !shown(kGiftReady) && shown(kGiftVideo);
  }
  bool giftReady() {
    return button(kGift)->interactable && shown(kGiftReady) && !shown(kGiftVideo);
  }
  void collectGift() {
    ASSERT_TRUE(click(kGift));
    ASSERT_TRUE(click(kCollect));
    frames(1);
  }
};

}  // namespace

TEST(Countdown, TextsShowWhatAClockShows) {
  struct Case {
    float seconds;
    const char* hours;
    const char* minutes;
  };
  // Seconds are rounded to a whole number before being split. 59.6 becomes 60 and then 01m : 00s;
  // splitting first would show 00m : 60s. The minutes form never carries into hours, so 5 h 3 min
  // is 303m. Negative times show as zero.
  const Case cases[] = {
      {5 * 3600 + 3 * 60 + 7.2f, "5h 03m : 07s", "303m : 07s"},
      {43200, "12h 00m : 00s", "720m : 00s"},
      {59.6f, "0h 01m : 00s", "01m : 00s"},  // never ":60"
      {3599.6f, "1h 00m : 00s", "60m : 00s"},
      {75 * 60 + 3, "1h 15m : 03s", "75m : 03s"},
      {0.4f, "0h 00m : 00s", "00m : 00s"},
      {-100, "0h 00m : 00s", "00m : 00s"},  // a passed target
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countdown::hoursText(c.seconds), c.hours) << c.seconds;
    EXPECT_EQ(countdown::minutesText(c.seconds), c.minutes) << c.seconds;
  }
}

TEST(Countdown, StoredTimesAreReadStrictly) {
  struct Case {
    const char* text;
    uint64_t value;  // 0 = unreadable
  };
  // Only plain digits that fit 64 unsigned bits count: leading zeros are fine, but a sign, a space
  // or a trailing letter is not. 18446744073709551615 is the largest value; one more gives 0
  // instead of wrapping.
  const Case cases[] = {
      {"639337032000000000", 639337032000000000ull},
      {"0012", 12},
      {"18446744073709551615", 18446744073709551615ull},
      {"", 0},
      {"-1", 0},
      {"+5", 0},
      {" 5", 0},
      {"5 ", 0},
      {"5x", 0},
      {"18446744073709551616", 0},
      {"123456789012345678901234567890", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(countdown::storedTicks(c.text), c.value) << c.text;
}

TEST(TimedGifts, GiftWaitsFiftyMinutesAfterACollectionThroughReloadAndIsReadyAtExactlyZero) {
  GiftFixture f;
  f.start();
  EXPECT_TRUE(f.giftReady());  // a fresh store has the gift ready

  ASSERT_TRUE(f.click(kGift));
  EXPECT_EQ(f.text("Canvas/GiftPanel/Dialog/Coins/Amount"), "1000");
  EXPECT_EQ(f.text("Canvas/GiftPanel/Dialog/Gems/Amount"), "30");
  const uint64_t collectedAt = f.device().localClockTicks();
  ASSERT_TRUE(f.click(kCollect));
  EXPECT_EQ(f.obj("RewardSounds/Coin")->get<eng::AudioSource>()->playCount(), 1);
  f.frames(1);
  EXPECT_TRUE(f.giftWaiting());
  // The wait that applies whether or not the menu reloads meanwhile: 50 minutes.
  EXPECT_EQ(f.text(kGiftTimer), "0h 50m : 00s");
  EXPECT_EQ(f.store().getString(key::kGiftLastOpen), std::to_string(collectedAt));

  // With the menu still open: ready at 50 minutes, as the countdown said.
  f.device().setClock(collectedAt + 3000 * kTicksPerSecond - kTicksPerSecond);
  f.frames(1);
  EXPECT_TRUE(f.giftWaiting());
  f.device().setClock(collectedAt + 3000 * kTicksPerSecond);
  EXPECT_FLOAT_EQ(f.gift().secondsLeft(), 0);
  EXPECT_TRUE(f.gift().ready());

  // A match and back: the same 50 minutes count from the collection.
  f.device().setClock(collectedAt + 10 * 60 * kTicksPerSecond);
  f.start();
  EXPECT_TRUE(f.giftWaiting());
  EXPECT_EQ(f.text(kGiftTimer), "0h 40m : 00s");
  f.device().setClock(collectedAt + 3000 * kTicksPerSecond);
  EXPECT_FLOAT_EQ(f.gift().secondsLeft(), 0);
  EXPECT_TRUE(f.gift().ready());  // the gift is ready at left = 0
  f.frames(1);
  EXPECT_TRUE(f.giftReady());
  EXPECT_TRUE(f.obj("Canvas/mainMenu/GiftButton/Title")->get<AttentionPulse>()->enabled());
}

// The gems' "+" leads to this game's way to gems: the gift while it is ready, its video
// while it waits.
TEST(TimedGifts, TheGemsPlusLeadsToTheGift) {
  const std::string card = "Canvas/GetGemsPanel";
  GiftFixture f;
  f.start();
  f.frames(60);  // the videos have loaded
  ASSERT_TRUE(f.click("Canvas/TopBar/GetGemsButton"));
  f.frames(1);
  ASSERT_TRUE(f.shown(card));
  EXPECT_EQ(f.text(card + "/Dialog/StatusText"), "Your free gift is ready: 30 gems");
  EXPECT_FALSE(f.shown(card + "/Dialog/Waiting"));
  ASSERT_TRUE(f.click(card + "/Dialog/Ready/OpenGift"));
  EXPECT_FALSE(f.shown(card));
  ASSERT_TRUE(f.shown("Canvas/GiftPanel"));
  ASSERT_TRUE(f.click(kCollect));
  f.frames(1);
  EXPECT_EQ(f.store().getInt(key::kGems), 30);

  ASSERT_TRUE(f.click("Canvas/TopBar/GetGemsButton"));
  f.frames(1);
  EXPECT_EQ(f.text(card + "/Dialog/StatusText").rfind("Next free gift (30 gems) in ", 0), 0u)
      << f.text(card + "/Dialog/StatusText");
  EXPECT_FALSE(f.shown(card + "/Dialog/Ready"));
  // The video makes the gift ready at once; the card gives way to it.
  ASSERT_TRUE(f.click(card + "/Dialog/Waiting/ShowFreeDailyRewardRewardedAd"));
  EXPECT_FALSE(f.shown(card));
  f.frames(240);
  EXPECT_TRUE(f.giftReady());
}

TEST(TimedGifts, CollectionIsOnDiskWholeAndTheGiftStillWaitsAfterAKill) {
  TempFolder tmp;
  const fs::path file = tmp / "p.db";
  uint64_t collectedAt = 0;
  {
    GiftFixture f;
    f.store().open(file.string());
    f.store().setInt(key::kLogin, 1);
    f.start();
    collectedAt = f.device().localClockTicks();
    f.collectGift();
    // What a kill now would leave: the file as it is, read by another store.
    auto disk = peekStore(file.string());
    EXPECT_EQ(disk->getInt(key::kSpin), 1);
    EXPECT_EQ(disk->getInt(key::kScore), 1000);
    EXPECT_EQ(disk->getInt(key::kGems), 30);
    EXPECT_EQ(disk->getString(key::kGiftLastOpen), std::to_string(collectedAt));
  }
  // The restart, a minute later.
  GiftFixture f;
  f.store().open(file.string());
  f.device().setClock(collectedAt + 60 * kTicksPerSecond);
  f.start();
  EXPECT_TRUE(f.giftWaiting());
  EXPECT_EQ(f.text(kGiftTimer), "0h 49m : 00s");
}

TEST(TimedGifts, FreeRewardVideoMakesTheGiftReadyInMemoryOnly) {
  GiftFixture f;
  f.start();
  f.collectGift();
  const std::string stamp = f.store().getString(key::kGiftLastOpen);
  ASSERT_TRUE(f.giftWaiting());

  f.gift().GiveFreeReward();  // what the free-gift video's reward calls
  // The text changes within the call, while the button and pictures are checked after a frame.
  // That frame must also not overwrite the text with a countdown.
  EXPECT_EQ(f.text(kGiftTimer), "Free Reward");
  f.frames(1);
  EXPECT_TRUE(f.giftReady());
  EXPECT_EQ(f.text(kGiftTimer), "Free Reward");
  EXPECT_EQ(f.store().getString(key::kGiftLastOpen), stamp);

  // Not collected before the menu reloads: the stored time applies again.
  f.start();
  EXPECT_TRUE(f.giftWaiting());
}

TEST(TimedGifts, UnreadableStoredTimesCountAsZero) {
  for (const char* stored : {"", "-1", " 5", "123456789012345678901234567890", "12:00"}) {
    SCOPED_TRACE(std::string("stored '") + stored + "'");
    GiftFixture f;
    f.store().setString(key::kGiftLastOpen, stored);
    f.store().setString(key::kRewardLastOpen, stored);
    f.start();
    EXPECT_EQ(f.gift().GiftLastOpen, 0u);
    EXPECT_TRUE(f.giftReady());
    EXPECT_TRUE(f.timed().isRewardReady());
    EXPECT_FALSE(f.shown(kTimedWait));
    // An unreadable text logs one error for each of the two keys. An empty one is what a fresh
    // store returns, so it counts as never collected and logs nothing.
    EXPECT_EQ(f.log.errors.size(), *stored ? 2u : 0u);
  }
}

TEST(TimedGifts, ClockSetBackCountsAsACollectionNowNotAFreeGift) {
  GiftFixture f;
  f.start();
  f.collectGift();
  f.moveSeconds(-3600);  // the phone's date moved an hour back
  f.frames(1);
  const uint64_t now = f.device().localClockTicks();
  EXPECT_TRUE(f.giftWaiting());
  EXPECT_EQ(f.text(kGiftTimer), "0h 50m : 00s");
  EXPECT_EQ(f.store().getString(key::kGiftLastOpen), std::to_string(now));
  ASSERT_FALSE(f.log.infos.empty());

  // After a reload the stamp no longer lies ahead: the same wait, from the set-back.
  f.start();
  EXPECT_EQ(f.text(kGiftTimer), "0h 50m : 00s");
}

TEST(TimedGifts, TimedRewardPaysItsCoinsAndWaitsButIsNotReadyAtExactlyZero) {
  GiftFixture f;
  f.store().setInt(key::kScore, 5);
  f.start();
  EXPECT_TRUE(f.button(kTimed)->interactable);
  EXPECT_FALSE(f.shown(kTimedWait));
  EXPECT_EQ(f.button(kTimed)->caption, "+100 COINS");

  const uint64_t at = f.device().localClockTicks();
  ASSERT_TRUE(f.click(kTimed));
  EXPECT_EQ(f.store().getInt(key::kScore), 105);
  EXPECT_EQ(f.store().getString(key::kRewardLastOpen), std::to_string(at));
  EXPECT_FALSE(f.button(kTimed)->interactable);
  EXPECT_TRUE(f.shown(kTimedWait));
  f.frames(1);
  EXPECT_EQ(f.text(kTimedTimer), "0h 50m : 00s");
  EXPECT_FALSE(f.click(kTimed));

  f.device().setClock(at + 3000 * kTicksPerSecond);
  EXPECT_FLOAT_EQ(f.timed().secondsLeft(), 0);
  EXPECT_FALSE(f.timed().isRewardReady());  // ready only once the wait is more than over
  f.frames(1);                              // 1/60 s later
  EXPECT_TRUE(f.timed().isRewardReady());
  f.frames(1);
  EXPECT_TRUE(f.button(kTimed)->interactable);
  EXPECT_FALSE(f.shown(kTimedWait));
  ASSERT_TRUE(f.click(kTimed));
  EXPECT_EQ(f.store().getInt(key::kScore), 205);
}
