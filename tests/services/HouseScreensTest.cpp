// The window's drawing of our services, on the interface model: over the loaded scene,
// mirroring what the networks show, and sending the player's presses back.
#include <gtest/gtest.h>

#include "backend/house/GameServiceScreens.h"
#include "backend/house/HouseAdsView.h"
#include "platform/Services.h"
#include "platform/ui/PointerRouter.h"
#include "services/AdsController.h"
#include "support/MenuFixture.h"

namespace key = kites::prefs::key;

namespace {

// The menu, signed in, with our ad view and service screens over it, videos that wait
// for the player, in `language`.
void startWithScreens(menutest::MenuFixture& f, const std::string& language = "eng") {
  eng::HouseAdsView::install(f.engine);
  eng::GameServiceScreens::install(f.engine);
  std::string why;
  ASSERT_TRUE(f.engine.services().applySetting("ad-videos", "wait", why));
  f.store().setInt(key::kLogin, 1);
  f.store().setString(key::kLanguage, language);
  f.start();
  f.frames(60);
}

}  // namespace

TEST(HouseScreens, TheVideoBannersAndServiceScreensDrawOverTheMenu) {
  menutest::MenuFixture f;
  startWithScreens(f);

  AdsController& ads = *AdsController::Instance;
  ads.RequestRewardVideo(AdsController::Reward::kCoins);
  f.frames(30);
  ASSERT_TRUE(f.shown("HouseAds/Video"));
  EXPECT_EQ(f.text("HouseAds/Video/Countdown"), "Reward in 3 s");
  EXPECT_TRUE(f.shown("HouseAds/Video/Skip"));
  EXPECT_FALSE(f.shown("HouseAds/Video/Close"));
  // The menu's buttons, made later than the view, are under it.
  eng::Widget* hit = eng::PointerRouter::hitTest(f.engine, {640, 330});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().path().rfind("HouseAds/Video", 0), 0u) << hit->gameObject().path();
  EXPECT_TRUE(f.click("HouseAds/Video/Skip"));
  f.frames(2);
  EXPECT_FALSE(f.shown("HouseAds/Video"));
  EXPECT_EQ(f.store().getInt(key::kScore), 0);

  ads.RequestRectangleBanner();
  f.frames(40);
  EXPECT_TRUE(f.shown("HouseAds/RectangleBanner"));
  EXPECT_FALSE(f.shown("HouseAds/TopBanner"));
  ads.DestroyRectangleBanner();
  f.frames(1);
  EXPECT_FALSE(f.shown("HouseAds/RectangleBanner"));

  EXPECT_TRUE(f.click("Canvas/mainMenu/ShowAchievements"));
  f.frames(1);
  ASSERT_TRUE(f.shown("GameServiceScreens/Achievements"));
  EXPECT_EQ(f.text("GameServiceScreens/Achievements/Row0/Title"), "Newbie");
  EXPECT_EQ(f.text("GameServiceScreens/Achievements/Row9/State"), "Locked");
  EXPECT_EQ(f.text("GameServiceScreens/Achievements/Summary"), "0 of 10 unlocked");
  EXPECT_TRUE(f.click("GameServiceScreens/Achievements/Close"));
  f.frames(1);
  EXPECT_FALSE(f.shown("GameServiceScreens/Achievements"));
}

// The sentences those screens write as they run come in the player's language too.
TEST(HouseScreens, RunTimeSentencesAreInThePlayersLanguage) {
  menutest::MenuFixture f;
  startWithScreens(f, "fra");

  AdsController::Instance->RequestRewardVideo(AdsController::Reward::kCoins);
  f.frames(30);
  ASSERT_TRUE(f.shown("HouseAds/Video"));
  EXPECT_EQ(f.text("HouseAds/Video/Countdown"), "Récompense dans 3 s");
  EXPECT_EQ(f.text("HouseAds/Video/Headline"), "35 cerfs-volants. 100 toits. Un seul ciel.");
  EXPECT_TRUE(f.click("HouseAds/Video/Skip"));
  f.frames(2);

  EXPECT_TRUE(f.click("Canvas/mainMenu/ShowAchievements"));
  f.frames(1);
  EXPECT_EQ(f.text("GameServiceScreens/Achievements/Row0/Title"), "Débutant");
  EXPECT_EQ(f.text("GameServiceScreens/Achievements/Row0/Rule"), "Coupe 3 cerfs-volants.");
  EXPECT_EQ(f.text("GameServiceScreens/Achievements/Row9/State"), "Verrouillé");
  EXPECT_EQ(f.text("GameServiceScreens/Achievements/Summary"), "0 sur 10 débloqués");
  EXPECT_TRUE(f.click("GameServiceScreens/Achievements/Close"));
  f.frames(1);
  EXPECT_TRUE(f.click("Canvas/mainMenu/ShowLeaderboard"));
  f.frames(1);
  ASSERT_TRUE(f.shown("GameServiceScreens/Leaderboard"));
  EXPECT_EQ(f.text("GameServiceScreens/Leaderboard/Board"), "Les plus riches du ciel");
  // Signed in at the menu's start, the player's coins are already reported.
  EXPECT_EQ(f.text("GameServiceScreens/Leaderboard/Date").rfind("Meilleur score envoyé le ", 0), 0u)
      << f.text("GameServiceScreens/Leaderboard/Date");
}

// The leaderboard is the player's own: their name, and each best they set with its day.
TEST(HouseScreens, TheLeaderboardListsThePlayersBestsWithTheirDays) {
  menutest::MenuFixture f;
  f.store().setString(key::kPlayerName, "Kiran");
  f.store().setInt(key::kScore, 120);
  f.device().setClock(eng::localTicksOf(2026, 12, 24, 10, 0, 0));
  startWithScreens(f);
  f.store().setInt(key::kScore, 90);  // spent: no new best
  f.device().setClock(eng::localTicksOf(2026, 12, 25, 10, 0, 0));
  f.frames(1);  // the service reads the clock as frames pass
  f.start();
  f.frames(60);
  f.store().setInt(key::kScore, 700);
  f.device().setClock(eng::localTicksOf(2026, 12, 27, 10, 0, 0));
  f.frames(1);
  f.start();
  f.frames(60);
  ASSERT_TRUE(f.click("Canvas/mainMenu/ShowLeaderboard"));
  f.frames(1);
  const std::string board = "GameServiceScreens/Leaderboard/";
  ASSERT_TRUE(f.shown(board + "Entry0"));
  EXPECT_EQ(f.text(board + "Entry0/Player"), "Kiran");
  EXPECT_EQ(f.text(board + "Entry0/Coins"), "700");
  EXPECT_EQ(f.text(board + "Entry0/Date"), "2026-12-27");
  ASSERT_TRUE(f.shown(board + "Entry1"));
  EXPECT_EQ(f.text(board + "Entry1/Coins"), "120");
  EXPECT_EQ(f.text(board + "Entry1/Date"), "2026-12-24");
  EXPECT_FALSE(f.shown(board + "Entry2"));
}
