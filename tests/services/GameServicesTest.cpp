// Achievements and the leaderboard on the real menu scene against our local game
// service: what the service is told, and what stays in the progress keys.
#include <gtest/gtest.h>

#include <string>

#include "platform/Services.h"
#include "progress/Wallet.h"
#include "services/GameServiceIds.h"
#include "services/GameServices.h"
#include "support/MenuFixture.h"

namespace key = kites::prefs::key;
using menutest::MenuFixture;

namespace {

// Writes counters and balances straight into the store, calls CheckForUnlock and
// AddScoreToLeaderboard, then compares two records: the service's own list, which takes an unlock
// only while signed in, and the progress flags, which are set either way. Sign-in is attempted as
// the menu scene starts, so the sign-in setting, the device's network and a starting score have to
// be in place before launch() starts the scene.
constexpr int kSignedIn = 30;  // frames until sign-in has answered

struct ServiceFixture : MenuFixture {
  eng::gameservice::LocalGameService& service() { return engine.services().localGameService(); }
  // Looked up afresh on each call, so after a scene load it finds the object of the scene now
  // loaded; don't keep the reference across loadSceneNow.
  GameServices& game() { return *engine.findObjectOfType<GameServices>(); }
  void launch(const char* signIn = "ok") {
    std::string why;
    ASSERT_TRUE(engine.services().applySetting("sign-in", signIn, why)) << why;
    store().setInt(key::kLogin, 1);
    start();
    frames(kSignedIn);
  }
  // The ids the service holds as unlocked, in table order.
  std::vector<std::string> unlocked() {
    std::vector<std::string> out;
    for (const auto& a : service().achievements())
      if (a.unlocked) out.push_back(a.id);
    return out;
  }
  // Rows count from 0 in table order, so row 0 is newbie. A row that was never unlocked reads as
  // 0.
  int flag(int row) {
    return store().getInt(kites::prefs::indexed(key::kUnlockedAchievementPrefix, row));
  }
  void check() {
    game().CheckForUnlock();
    frames(1);
  }
};

using Ids = std::vector<std::string>;

}  // namespace

TEST(GameServices, SignsInAsTheServiceAndTheNetworkAllow) {
  ServiceFixture f;
  f.launch();
  EXPECT_TRUE(f.log.hasInfo("Logged in successfully"));
  EXPECT_TRUE(f.service().isAuthenticated());
  ServiceFixture failing;
  failing.launch("fail");
  EXPECT_TRUE(failing.log.hasInfo("Login Failed"));
  EXPECT_FALSE(failing.service().isAuthenticated());
  // The window's sign-in follows the device's network.
  ServiceFixture offline;
  // Set before launch because "auto" takes its result from the network at sign-in, while "ok" and
  // "fail" force one.
  offline.device().reachable = false;
  offline.launch("auto");
  EXPECT_TRUE(offline.log.hasInfo("Login Failed"));
}

TEST(GameServices, NewbieUnlocksAtThreeCutsAndOnlyOnce) {
  ServiceFixture f;
  f.launch();
  f.store().setInt(key::kTotalKiteCut, 2);
  f.check();
  EXPECT_EQ(f.unlocked(), Ids{});
  f.store().setInt(key::kTotalKiteCut, 3);
  f.check();
  EXPECT_EQ(f.unlocked(), Ids{GameServiceIds::achievement_newbie});
  EXPECT_EQ(f.flag(0), 1);
  f.store().setInt(key::kTotalKiteCut, 4);
  f.check();
  // Still one entry at four cuts: the flag set at three keeps newbie from unlocking again, and row
  // 1 is not due yet.
  EXPECT_EQ(f.unlocked().size(), 1u);
  EXPECT_EQ(f.flag(1), 0);
}

// At most one unlock per call, in table order; a counter that went past its target
// without being checked at it still unlocks.
TEST(GameServices, RulesDueTogetherUnlockOnePerCallEvenPastTheirTarget) {
  ServiceFixture f;
  f.launch();
  // With 11 cuts, level 5 and 12 failures, rows 0, 1, 2 and 4 are due. Calls one to four take them
  // in that order, passing over row 3, and the fifth finds nothing, so the total stays at four.
  f.store().setInt(key::kTotalKiteCut, 11);
  f.store().setInt(key::kUnlockedLevel, 5);
  f.store().setInt(key::kFailedTimes, 12);
  f.check();
  EXPECT_EQ(f.unlocked(), Ids{GameServiceIds::achievement_newbie});
  f.check();
  f.check();
  EXPECT_EQ(f.flag(1), 1);
  EXPECT_EQ(f.flag(2), 1);
  EXPECT_EQ(f.flag(4), 0);
  f.check();
  EXPECT_EQ(f.flag(4), 1) << "unlucky is reachable after eleven failures";
  f.check();
  EXPECT_EQ(f.unlocked().size(), 4u);
}

TEST(GameServices, AnUnlockWhileSignedOutIsReportedAtTheNextSignIn) {
  ServiceFixture f;
  f.launch("fail");
  f.store().setInt(key::kTotalKiteCut, 3);
  f.check();
  // The flag is set although the service refused the sign-in. It is what lets the unlock be
  // reported later, when the counter is not checked again.
  EXPECT_EQ(f.flag(0), 1);
  EXPECT_EQ(f.unlocked(), Ids{});
  std::string why;
  ASSERT_TRUE(f.engine.services().applySetting("sign-in", "ok", why));
  f.engine.loadSceneNow(kites::kMenuScene);  // the next scene signs in again
  f.frames(kSignedIn);
  EXPECT_EQ(f.unlocked(), Ids{GameServiceIds::achievement_newbie});
  auto rows = f.service().achievements();
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0].title, "Newbie");
  EXPECT_EQ(rows[0].date.size(), 10u) << rows[0].date;
}

// The leaderboard gets the wallet's balance, whatever a label on screen says.
TEST(GameServices, TheLeaderboardGetsTheStoredBalance) {
  ServiceFixture f;
  f.store().setInt(key::kScore, 70);
  f.launch();
  auto best = [&f] {
    auto boards = f.service().leaderboards();
    EXPECT_EQ(boards.size(), 1u);
    return boards.empty() || !boards[0].hasScore ? -1 : boards[0].best;
  };
  EXPECT_EQ(best(), 70) << "reported once signed in";
  kites::Wallet::credit(kites::Wallet::kCoins, 12275);
  f.obj(menutest::kCoins)->get<eng::Label>()->text = "99999";
  f.game().AddScoreToLeaderboard();
  f.frames(1);
  EXPECT_EQ(best(), 12345);
}

TEST(GameServices, TheScreensOpenFromTheMenuOnlyWhenSignedIn) {
  using Screen = eng::gameservice::LocalGameService::Screen;
  ServiceFixture out;
  out.launch("fail");
  // The press itself succeeds while signed out; only the service's screen stays closed.
  EXPECT_TRUE(out.click("Canvas/mainMenu/ShowAchievements"));
  EXPECT_TRUE(out.click("Canvas/mainMenu/ShowLeaderboard"));
  EXPECT_EQ(out.service().screen(), Screen::kNone);

  ServiceFixture in;
  in.launch();
  EXPECT_TRUE(in.click("Canvas/mainMenu/ShowAchievements"));
  EXPECT_EQ(in.service().screen(), Screen::kAchievements);
  // Pressed with the achievements still open: the leaderboard takes their place without a close in
  // between.
  EXPECT_TRUE(in.click("Canvas/mainMenu/ShowLeaderboard"));
  EXPECT_EQ(in.service().screen(), Screen::kLeaderboards);
}
