// The play-time reward and the quest list on the real menu scene; running time is the
// engine's real time, moved on with long frames instead of waited for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/store/ProgressStore.h"
#include "progress/GamePlayReward.h"
#include "support/MenuFixture.h"
#include "support/StorePeek.h"
#include "support/TempFolder.h"

using namespace menutest;
namespace fs = std::filesystem;
namespace key = kites::prefs::key;

namespace {

const std::string kPanel = "Canvas/RewardAvailPanel";
const std::string kClose = "Canvas/RewardAvailPanel/Dialog/Close";
const std::string kCollect = "Canvas/RewardAvailPanel/Dialog/CollectReward(1)";
const std::string kVideo = "Canvas/RewardAvailPanel/Dialog/GamePlayRewardAd";
const std::string kCoinGlow = "Canvas/RewardAvailPanel/Dialog/CoinGlow";
const std::string kGemGlow = "Canvas/RewardAvailPanel/Dialog/GemGlow";
const std::string kExitText = "Canvas/ExitPanel/ExitPanelTimerText";
const std::string kExitButton = "Canvas/ExitPanel/ExitRewardBtn";
const std::string kTimer = "Canvas/TopBar/TimerText";

struct PlayFixture : MenuFixture {
  PlayFixture() { store().setInt(key::kLogin, 1); }
  // One frame that ends at `seconds` of running time.
  void runTo(double seconds) { engine.runFrame(seconds - engine.realTime()); }
  GamePlayReward& reward() { return *engine.findObjectOfType<GamePlayReward>(); }
  bool offerOpen() {
    return shown(kPanel) && !shown(kClose) && button(kCollect)->interactable &&
           button(kVideo)->interactable;
  }
};

}  // namespace

TEST(PlayTimeReward, CoinOfferOpensAfterFifteenMinutesAndPaysOnce) {
  for (int units : {1, 2}) {
    SCOPED_TRACE("collected with " + std::to_string(units));
    PlayFixture f;
    f.store().setInt(key::kCoinRewardCollected, 1);  // a previous run's flag
    f.start();
    EXPECT_EQ(f.store().getInt(key::kCoinRewardCollected), 0);  // a new run starts over
    f.runTo(899.9);
    EXPECT_FALSE(f.shown(kPanel));
    EXPECT_EQ(f.text(kExitText), "Wait you are about to collect Reward in just: 00m : 00s");
    f.runTo(900.1);
    EXPECT_TRUE(f.offerOpen());
    EXPECT_TRUE(f.shown(kCoinGlow));
    EXPECT_FALSE(f.shown(kGemGlow));

    f.reward().CollectReward(units);  // 2 is what the video pays
    EXPECT_EQ(f.store().getInt(key::kScore), 500 * units);
    EXPECT_EQ(f.text(kCoins), std::to_string(500 * units));
    EXPECT_EQ(f.store().getInt(key::kCoinRewardCollected), 1);
    EXPECT_FALSE(f.shown(kPanel));
    EXPECT_FALSE(f.button(kCollect)->interactable);
    f.frames(1);
    EXPECT_FALSE(f.shown(kPanel));  // not offered again
    // The exit panel now counts down to the gem reward.
    EXPECT_EQ(f.text(kExitText), "Wait you are about to collect Reward in just: 15m : 00s");

    f.reward().CollectReward(1);  // nothing on offer: only the buttons go off
    EXPECT_EQ(f.store().getInt(key::kScore), 500 * units);
  }
}

TEST(PlayTimeReward, UncollectedCoinsGiveWayToTheGemOfferAtThirtyMinutes) {
  for (int units : {1, 2}) {
    SCOPED_TRACE("collected with " + std::to_string(units));
    PlayFixture f;
    f.start();
    f.runTo(1000);
    ASSERT_TRUE(f.offerOpen());
    f.runTo(1800.1);
    EXPECT_TRUE(f.offerOpen());
    EXPECT_TRUE(f.shown(kGemGlow));
    EXPECT_TRUE(f.shown(kCoinGlow));
    EXPECT_TRUE(f.obj(kExitText)->activeSelf());  // on the exit panel, itself closed

    f.reward().CollectReward(units);
    EXPECT_EQ(f.store().getInt(key::kGems), 5 * units);
    EXPECT_EQ(f.text(kGems), std::to_string(5 * units));
    EXPECT_EQ(f.store().getInt(key::kScore), 0);  // the coin offer is gone, not paid
    EXPECT_EQ(f.store().getInt(key::kGemRewardCollected), 1);
    EXPECT_EQ(f.store().getInt(key::k20MinRewardCollected), 1);
    // The overtimer achievement shows that the collection asked for the check.
    EXPECT_EQ(f.store().getInt(kites::prefs::indexed(key::kUnlockedAchievementPrefix, 3)), 1);
    EXPECT_FALSE(f.shown(kPanel));
    EXPECT_FALSE(f.obj(kExitText)->activeSelf());
    EXPECT_FALSE(f.obj(kExitButton)->activeSelf());
    f.runTo(4503.2);
    EXPECT_FALSE(f.shown(kPanel));
    EXPECT_EQ(f.text(kTimer), "Play Time: 75m : 03s");
  }
}

TEST(PlayTimeReward, CoinRewardReachesTheDiskWithItsFlag) {
  TempFolder tmp;
  const fs::path file = tmp / "p.db";
  {
    PlayFixture f;
    f.store().open(file.string());
    f.store().setInt(key::kLogin, 1);
    f.start();
    f.runTo(901);
    ASSERT_TRUE(f.click(kCollect));
    auto disk = peekStore(file.string());  // what a kill now would leave
    EXPECT_EQ(disk->getInt(key::kScore), 500);
    EXPECT_EQ(disk->getInt(key::kCoinRewardCollected), 1);
  }
}

TEST(PlayTimeReward, FlagsOfTheRunStayWhenTheMenuFirstStartsLate) {
  PlayFixture f;
  f.store().setInt(key::kCoinRewardCollected, 1);
  f.engine.runFrame(25);  // 25 s into the run before the menu's first start
  f.start();
  EXPECT_EQ(f.store().getInt(key::kCoinRewardCollected), 1);
  f.runTo(1000);
  EXPECT_FALSE(f.shown(kPanel));
}

TEST(Quests, QuestZeroIsCompleteAboveNineThousandNineHundredNinetyNineCoins) {
  for (int coins : {9999, 10000}) {
    SCOPED_TRACE(std::to_string(coins) + " coins");
    PlayFixture f;
    f.store().setInt(key::kScore, coins);
    f.start();
    ASSERT_FALSE(f.shown("Canvas/QuestPanel"));
    ASSERT_TRUE(f.click("Canvas/mainMenu/QuestsButton"));
    f.frames(1);
    EXPECT_TRUE(f.shown("Canvas/QuestPanel/Dialog/Quest0/Text"));
    EXPECT_EQ(f.store().getInt(key::kQuest0), coins > 9999 ? 1 : 0);
    EXPECT_EQ(f.text("Canvas/QuestPanel/Dialog/Quest0/Status"),
              coins > 9999 ? "Complete" : "9999 / 10000 coins");
    ASSERT_TRUE(f.click("Canvas/QuestPanel/Dialog/Close"));
    EXPECT_FALSE(f.shown("Canvas/QuestPanel"));
  }
}
