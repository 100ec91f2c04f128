/*
 * Drives the menu scene as a player would: the fixture loads it, presses buttons by object path,
 * steps frames, and the checks read shown panels, label texts and stored preferences. The store
 * outlives a call to start(), so a second start() on one fixture stands for the next launch with
 * the same save, and a test that needs a certain save writes its keys before start(). Waits are
 * counted in frames, 60 to a second of game time, so timing checks are exact to the frame. The
 * pure name cleaning is checked without a fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frontend/MainMenu.h"
#include "frontend/Music.h"
#include "match/SPGameManager.h"
#include "platform/audio/Audio.h"
#include "progress/KiteSelection.h"
#include "progress/PlayerName.h"
#include "scenes/Content.h"
#include "scenes/MenuContent.h"
#include "services/AdsController.h"
#include "support/MenuFixture.h"

using namespace menutest;
namespace key = kites::prefs::key;

// The choice between the login and main panels is made while the scene starts, from the stored
// login flag. That is why each change of the flag is followed by a new start() before the panels
// are checked again.
TEST(MainMenu, FreshStoreAsksForANameThenOpensOnTheMainPanel) {
  MenuFixture f;
  f.start();
  EXPECT_TRUE(f.shown(kLogin));
  EXPECT_FALSE(f.shown(kMain));
  EXPECT_FALSE(f.shown("Canvas/loadingScreen"));
  EXPECT_FALSE(f.shown("Canvas/shopMenu"));

  // The avatar is picked before the name is confirmed, and the key is read only after the
  // confirming press. The typed name has outer spaces so that the stored "Kiran" shows the
  // trimming on the way to the store.
  f.click("Canvas/LoginMenu/Dialog/SelectPlayerAvatar(6)");
  f.obj(kNameField)->get<eng::TextField>()->setText("  Kiran ");
  ASSERT_TRUE(f.click(kStartGame));
  EXPECT_EQ(f.store().getInt(key::kLogin), 1);
  EXPECT_EQ(f.store().getString(key::kPlayerName), "Kiran");
  EXPECT_EQ(f.store().getInt(key::kPlayerAvatar), 6);
  EXPECT_TRUE(f.shown(kMain));
  EXPECT_FALSE(f.shown(kLogin));

  // Later starts go straight to the main panel.
  f.start();
  EXPECT_TRUE(f.shown(kMain));
  EXPECT_FALSE(f.shown(kLogin));

  // Clearing the progress brings the name entry back on the next load.
  f.menu().clearPrefs();
  // Clearing the store does not by itself bring the login panel up here; the reload reads the
  // missing login flag as 0 and shows it.
  f.start();
  EXPECT_TRUE(f.shown(kLogin));
  EXPECT_FALSE(f.shown(kMain));
}

TEST(MainMenu, EmptyOrBlankNameShowsTheMessageAndKeepsLoginZero) {
  MenuFixture f;
  f.start();
  // The ad controller comes into being with the scene, so its instance can be read only after
  // start().
  ASSERT_TRUE(AdsController::Instance);  // the menu scene brings the ad object
  AdsController& ads = *AdsController::Instance;
  // The third text holds a tab, an ideographic space and a no-break space, so a check for plain
  // ASCII spaces alone would let it pass as a name. All rounds share one fixture: the OK press at
  // the end of a round closes the message and banner, which lets the next round prove that they
  // open anew.
  for (const std::string typed : {"", "    ", "\t \u3000\u00a0"}) {
    SCOPED_TRACE("typed '" + typed + "'");
    f.obj(kNameField)->get<eng::TextField>()->setText(typed);
    ASSERT_TRUE(f.click(kStartGame));
    EXPECT_TRUE(f.shown("Canvas/MessagePanel"));
    EXPECT_TRUE(ads.bannerViewRectangle);
    EXPECT_EQ(f.store().getInt(key::kLogin), 0);
    // A missing key is a stricter check than an empty value: a refused name must not be written at
    // all, not even as "".
    EXPECT_FALSE(f.store().hasKey(key::kPlayerName));
    EXPECT_TRUE(f.shown(kLogin));
    // OK closes the message and its banner.
    ASSERT_TRUE(f.click("Canvas/MessagePanel/Dialog/DestroyRectangleBanner"));
    EXPECT_FALSE(f.shown("Canvas/MessagePanel"));
    EXPECT_FALSE(ads.bannerViewRectangle);
  }
}

TEST(MainMenu, PlayerNameStaysPlainTextAndKeepsItsUtf8) {
  MenuFixture f;
  f.start();
  auto* field = f.obj(kNameField)->get<eng::TextField>();
  EXPECT_EQ(field->maxLength, kites::kMaxNameLength);

  // The count is 3 for the opening tag, 3 for the name, 4 for the closing tag, 1 space, 1
  // ideograph and 4 for the entity. That is exactly the 16 that cleaning lets through, so the name
  // must come back whole, although it is longer than 16 in bytes. Adding a character would make
  // the test fail for its length, not for its markup.
  const std::string name = "<b>Zoë</b> 風&lt;";  // 16 code points
  field->setText(name);
  ASSERT_TRUE(f.click(kStartGame));
  EXPECT_EQ(f.store().getString(key::kPlayerName), name);

  // Shown on the match-start panel's rich label exactly as typed, markup not applied.
  ASSERT_TRUE(f.click("Canvas/mainMenu/StartOnlineMatch"));
  // visibleText() is what the player reads. Were the name handed to the rich label as markup, the
  // tags would vanish from it and the entity would turn into a single sign.
  auto* shownName = f.obj("Canvas/MatchStartPanel/Dialog/PlayerNameText")->get<eng::RichLabel>();
  ASSERT_NE(shownName, nullptr);
  EXPECT_EQ(shownName->visibleText(), name);
}

TEST(MainMenu, CleanNameTrimsCapsAndDropsWhatALabelCannotShow) {
  struct Case {
    std::string typed, stored;
  };
  // The rule the cases pin down: drop invalid bytes and control characters, trim spaces at both
  // ends, keep at most 16 code points, then trim the end again. In the seventh case the 16th code
  // point is the space after "o", so 15 letters remain. In the ninth, the leading spaces, the bad
  // byte and the newline do not count towards the limit: "Kite" takes 4 places and 12 of the x's
  // fill the rest.
  const std::vector<Case> cases = {
      {"Bob", "Bob"},
      {"  Bob  ", "Bob"},
      {"\u3000Ana Maria\u00a0", "Ana Maria"},
      {"a\nb\tc", "abc"},                           // control characters
      {"ok\xff\xfe!", "ok!"},                       // invalid bytes
      {"ééééééééééééééééééé", "éééééééééééééééé"},  // 19 -> 16 code points, none split
      {"abcdefghijklmno pqr", "abcdefghijklmno"},   // the cut leaves no trailing space
      {" \t\u200b ", ""},
      // A stored name of any length, read at its start only.
      {"  \xff\nKite" + std::string(1 << 20, 'x'), "Kitexxxxxxxxxxxx"},
      {"abcdefghijklmno \x01\xfe" + std::string(1 << 20, ' '), "abcdefghijklmno"},
  };
  // The message prints only the first 40 bytes of the input, as two of the cases are over a
  // megabyte long.
  for (const auto& c : cases)
    EXPECT_EQ(kites::cleanName(c.typed), c.stored) << c.typed.substr(0, 40);
}

TEST(MainMenu, LevelListOpensOnThePageOfTheHighestUnlockedLevel) {
  struct Case {
    int unlocked, page;
  };
  // A page holds 20 levels, so the page is the unlocked level divided by 20, kept within 0 to 4:
  // 45 gives 2, 79 gives 3 and 80 gives 4. The value 100 would give 5 and is held at the last
  // page, and -3 is held at the first. The pairs 19/20 and 79/80 sit on both sides of a page
  // border.
  for (const Case c : {Case{0, 0}, Case{19, 0}, Case{20, 1}, Case{45, 2}, Case{79, 3}, Case{80, 4},
                       Case{100, 4}, Case{-3, 0}}) {
    SCOPED_TRACE("UnlockedLevel " + std::to_string(c.unlocked));
    MenuFixture f;
    f.store().setInt(key::kLogin, 1);
    f.store().setInt(key::kUnlockedLevel, c.unlocked);
    f.start();
    ASSERT_TRUE(f.click("Canvas/mainMenu/GamePlayPress"));
    EXPECT_TRUE(f.shown(kLevels));
    EXPECT_FALSE(f.shown(kMain));
    // Checks the other four pages too, so a page left open beneath the right one fails as well.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(f.shown(levelPage(k)), k == c.page) << "page " << k;
    // The unlocked level itself can be played, hence the "<=": with 0 stored only level 0 can be
    // pressed, and with -3 none can.
    for (int i = 0; i < kites::content::kLevelCount; ++i)
      ASSERT_EQ(f.button(levelButton(i))->interactable, i <= c.unlocked) << "level " << i;
  }
}

TEST(MainMenu, LevelPagesTurnAndBackReturnsToTheMainPanel) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  f.click("Canvas/mainMenu/GamePlayPress");
  f.click("Canvas/LevelsMenu/PreviousPage");  // already on the first page
  EXPECT_TRUE(f.shown(levelPage(0)));
  // Four presses lead from page 0 to page 4; the last two must neither wrap round to the first
  // page nor leave the list empty.
  for (int i = 0; i < 6; ++i) f.click("Canvas/LevelsMenu/NextPage");
  EXPECT_TRUE(f.shown(levelPage(4)));
  EXPECT_FALSE(f.shown(levelPage(3)));
  ASSERT_TRUE(f.click("Canvas/LevelsMenu/MainMenuPress"));
  EXPECT_FALSE(f.shown(kLevels));
  EXPECT_TRUE(f.shown(kMain));
}

TEST(MainMenu, CareerLevelStoresTheSetupAndLoadsThePlayScene) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.store().setInt(key::kUnlockedLevel, 5);
  // Mode 1 is what a timed match stores. Starting from it shows that the career press really
  // writes 0 and does not just find it there.
  f.store().setInt(key::kGameMode, 1);
  f.start();
  f.click("Canvas/mainMenu/GamePlayPress");
  // With 5 unlocked, level 6 is the first locked one. The fixture's click returns false for a
  // button that cannot be pressed.
  EXPECT_FALSE(f.click(levelButton(6)));  // locked
  EXPECT_FALSE(f.engine.sceneLoadPending());
  ASSERT_TRUE(f.click(levelButton(3)));
  EXPECT_EQ(f.store().getInt(key::kGameMode), 0);
  EXPECT_EQ(f.store().getInt(key::kSelectedLevel), 3);
  // The press itself only puts up the loading screen and asks for the scene; the play scene is
  // current after the next frame, so the two checks cannot change places.
  EXPECT_TRUE(f.shown("Canvas/loadingScreen"));
  f.frames(1);
  EXPECT_EQ(f.engine.sceneIndex(), kites::kPlayScene);
}

TEST(MainMenu, NoConnectionStoresNothingAndLoadsNothing) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.device().reachable = false;
  f.start();
  EXPECT_TRUE(f.shown("Canvas/InternetMessagePanel"));
  EXPECT_FALSE(f.shown(kLogin));

  // The level list still opens; starting anything does not.
  f.obj("Canvas/InternetMessagePanel")->setActive(false);
  // Both maps are copied before the attempts, so the later comparison catches a change to any
  // integer or string key, including ones this test does not name.
  const auto ints = f.store().ints();
  const auto strings = f.store().strings();
  f.menu().StartOnlineMatch();
  EXPECT_TRUE(f.shown("Canvas/InternetMessagePanel"));
  EXPECT_FALSE(f.shown("Canvas/MatchStartPanel"));
  f.menu().GamePlayPress();
  EXPECT_TRUE(f.shown(levelPage(0)));
  // No unlocked level is stored, so level 1 is refused for being locked. Level 0 is open and its
  // press goes through, which leaves the missing connection as the only thing that stops the
  // start.
  EXPECT_FALSE(f.click(levelButton(1)));
  ASSERT_TRUE(f.click(levelButton(0)));
  // A timed match needs 240 frames from the press to the play scene, so 300 would reveal one that
  // had been scheduled in spite of the missing connection.
  f.frames(300);
  EXPECT_EQ(f.engine.sceneIndex(), kites::kMenuScene);
  EXPECT_EQ(f.store().ints(), ints);
  EXPECT_EQ(f.store().strings(), strings);
  EXPECT_FALSE(f.shown("Canvas/loadingScreen"));

  // Retry runs the menu's first-panel choice again.
  f.device().reachable = true;
  ASSERT_TRUE(f.click("Canvas/InternetMessagePanel/Dialog/Retry"));
  f.frames(2);
  EXPECT_FALSE(f.shown("Canvas/InternetMessagePanel"));
  EXPECT_TRUE(f.shown(kMain));
}

// Avatars 0-3 go with names 0-13, the others with 14-59; the stored name is the one shown.
TEST(MainMenu, TimedMatchDrawsAnOpponentWhoseNameFitsTheAvatar) {
  const auto& names = kites::content::opponentNames();
  // The index ranges checked below reach up to 59, so the list must have at least 60 names.
  ASSERT_GE(names.size(), 60u);
  const auto& avatars = kites::content::avatars();
  std::set<int> seen;
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.store().setInt(key::kPlayerAvatar, 5);
  f.store().setString(key::kPlayerName, "Kiran");
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The store lives on through all 40 rounds. Without removing the last opponent, the check that
    // no name is stored at frame 119 would fail from the second round on, and the one at frame 120
    // would prove nothing.
    f.store().deleteKey(key::kOpName);
    f.store().deleteKey(key::kOpImgNmbr);
    // The previous round ended with mode 1 stored; resetting it makes the final check speak for
    // this round.
    f.store().setInt(key::kGameMode, 0);
    f.start();
    // Seeding comes after the load and before the press, so the draw does not depend on random
    // numbers used by earlier rounds or by the scene's start.
    f.engine.random().seed(seed);
    ASSERT_TRUE(f.click("Canvas/mainMenu/StartOnlineMatch"));
    EXPECT_TRUE(f.shown("Canvas/MatchStartPanel"));
    EXPECT_EQ(f.obj("Canvas/MatchStartPanel/Dialog/PlayerAvatarImg")->get<eng::Image>()->picture,
              avatars[5]);
    EXPECT_EQ(f.text("Canvas/MatchStartPanel/Dialog/PlayerNameText"), "Kiran");

    // At 60 frames a second two seconds are 120 frames. Nothing may be stored after 119 of them,
    // and the one frame that follows must bring the draw.
    f.frames(119);  // the draw waits two seconds of game time
    ASSERT_FALSE(f.store().hasKey(key::kOpName));
    f.frames(1);
    ASSERT_TRUE(f.store().hasKey(key::kOpName));
    int a = f.store().getInt(key::kOpImgNmbr);
    ASSERT_GE(a, 0);
    ASSERT_LT(a, static_cast<int>(avatars.size()));
    seen.insert(a);
    std::string name = f.store().getString(key::kOpName);
    auto it = std::find(names.begin(), names.end(), name);
    ASSERT_NE(it, names.end()) << name;
    // The position in the list is what ties a name to an avatar: 13 is the last index for avatars
    // 0 to 3, and 14 the first for the others.
    int index = static_cast<int>(it - names.begin());
    if (a < 4) {
      EXPECT_LT(index, 14) << "avatar " << a << " with " << name;
    } else {
      EXPECT_GE(index, 14) << "avatar " << a << " with " << name;
      EXPECT_LT(index, 60);
    }
    EXPECT_EQ(f.text("Canvas/MatchStartPanel/Dialog/OpNameText"), name);
    auto* op = f.obj("Canvas/MatchStartPanel/Dialog/OpponentAvatatImg");
    EXPECT_EQ(op->get<eng::Image>()->picture, avatars[static_cast<size_t>(a)]);

    // Two seconds after the draw the match starts.
    f.frames(119);
    EXPECT_EQ(f.engine.sceneIndex(), kites::kMenuScene);
    f.frames(1);
    EXPECT_EQ(f.engine.sceneIndex(), kites::kPlayScene);
    EXPECT_EQ(f.store().getInt(key::kGameMode), 1);
  }
  // The seeds cover both halves of the avatar list.
  EXPECT_LT(*seen.begin(), 4);
  // The set is sorted, so its first element is the lowest avatar drawn and its last the highest.
  // Without one from each half, a branch of the name check above might never have run.
  EXPECT_GE(*seen.rbegin(), 4);
}

TEST(MainMenu, LeavingTheMenuCancelsTheTimedMatch) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  f.click("Canvas/mainMenu/StartOnlineMatch");
  f.click("Canvas/mainMenu/StartOnlineMatch");  // a second press schedules nothing more
  // 60 frames are half of the 120 that the draw takes, so the reload falls while it is still
  // pending.
  f.frames(60);
  f.start();  // the menu reloads half-way through the draw
  // Longer than the 240 frames of a whole timed match, so a wait that survived the reload would
  // have stored an opponent and changed the scene by now.
  f.frames(300);
  EXPECT_FALSE(f.store().hasKey(key::kOpName));
  EXPECT_EQ(f.engine.sceneIndex(), kites::kMenuScene);
  EXPECT_EQ(f.store().getInt(key::kGameMode), 0);
}

TEST(MainMenu, OutOfRangePlayerAvatarFromAnOldSaveShowsAvatarZero) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.store().setInt(key::kPlayerAvatar, 42);
  f.start();
  f.click("Canvas/mainMenu/StartOnlineMatch");
  EXPECT_EQ(f.obj("Canvas/MatchStartPanel/Dialog/PlayerAvatarImg")->get<eng::Image>()->picture,
            kites::content::avatars()[0]);
  // Showing the fallback picture logs exactly one error that names the bad value. The stored 42 is
  // left as it is, so the fallback affects only what is displayed.
  ASSERT_EQ(f.log.errors.size(), 1u);
  EXPECT_NE(f.log.errors[0].find("player avatar 42"), std::string::npos) << f.log.errors[0];
  EXPECT_EQ(f.store().getInt(key::kPlayerAvatar), 42);  // nothing is lost

  f.menu().SelectPlayerAvatar(8);  // no such avatar: refused
  EXPECT_EQ(f.store().getInt(key::kPlayerAvatar), 42);
  EXPECT_EQ(f.log.errors.size(), 2u);
}

TEST(MainMenu, RatingPromptOnEveryEighthStartUntilRated) {
  // Puts a store page address in place for the length of the test. With no address set the prompt
  // stays away even when its turn has come, as the links test shows.
  menutest::StorePageSet page;
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  std::vector<int> prompted;
  for (int start = 1; start <= 24; ++start) {
    f.start();
    if (f.shown("Canvas/RateUsPanel")) prompted.push_back(start);
  }
  EXPECT_EQ(prompted, (std::vector<int>{8, 16, 24}));

  // A high rating from the prompt opens the store page and ends the prompts for good.
  f.start();
  // This is the 25th start, on which no prompt is due, so the panel is opened by hand.
  f.obj("Canvas/RateUsPanel")->setActive(true);
  ASSERT_TRUE(f.click("Canvas/RateUsPanel/Dialog/Rating(4)"));
  ASSERT_TRUE(f.click("Canvas/RateUsPanel/Dialog/Rate/RateHighRating"));
  EXPECT_EQ(f.device().lastUrl, kites::content::menuLinks().storePage);
  EXPECT_EQ(f.store().getInt(key::kRateUs), 1);
  EXPECT_FALSE(f.shown("Canvas/RateUsPanel"));
  // Twenty starts in a row hold at least two multiples of eight, wherever the count stands, so a
  // prompt that was still alive would show up.
  for (int start = 0; start < 20; ++start) {
    f.start();
    ASSERT_FALSE(f.shown("Canvas/RateUsPanel"));
  }
}

TEST(MainMenu, CollectGiftOfTwoUnitsGrantsTwiceAndRestartsTheWait) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.store().setInt(key::kSpin, 1);
  f.store().setInt(key::kScore, 100);
  f.store().setInt(key::kGems, 5);
  f.device().setClock(638000000000000000ull);
  f.start();
  ASSERT_TRUE(f.click("Canvas/mainMenu/GiftButton"));
  EXPECT_TRUE(f.shown("Canvas/GiftPanel"));

  // Read just before collecting, as the moment of collection is what gets stored and the wait is
  // counted from it. No frame runs in between, and the two values must agree to the tick.
  const uint64_t collectedAt = f.device().localClockTicks();
  // A unit is 1 spin, 1000 coins and 30 gems. Two units on top of the starting values give 1 + 2 =
  // 3 spins, 100 + 2000 = 2100 coins and 5 + 60 = 65 gems.
  f.menu().CollectGift(2);  // what the double-gift video grants
  EXPECT_EQ(f.store().getInt(key::kSpin), 3);
  EXPECT_EQ(f.store().getInt(key::kScore), 2100);
  EXPECT_EQ(f.store().getInt(key::kGems), 65);
  EXPECT_EQ(f.text(kCoins), "2100");
  EXPECT_EQ(f.text(kGems), "65");
  EXPECT_TRUE(f.shown("Canvas/TopBar/spinTextImg"));
  EXPECT_EQ(f.text("Canvas/TopBar/spinTextImg/Text"), "3");
  EXPECT_EQ(f.menu().spinRemains(), 3);
  EXPECT_EQ(f.store().getString(key::kGiftLastOpen), std::to_string(collectedAt));
  EXPECT_FALSE(f.button("Canvas/mainMenu/GiftButton")->interactable);
  EXPECT_TRUE(f.shown("Canvas/MenuInfo"));
  EXPECT_FALSE(f.shown("Canvas/GiftPanel"));

  // One unit from the panel's own button.
  f.obj("Canvas/GiftPanel")->setActive(true);
  ASSERT_TRUE(f.click("Canvas/GiftPanel/Dialog/CollectGift(1)"));
  EXPECT_EQ(f.store().getInt(key::kSpin), 4);
  EXPECT_EQ(f.store().getInt(key::kScore), 3100);
  EXPECT_EQ(f.store().getInt(key::kGems), 95);
}

TEST(MainMenu, SpinBadgeFollowsTheStoredSpinsEveryFrame) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  EXPECT_FALSE(f.shown("Canvas/TopBar/spinTextImg"));
  // The value goes straight into the store with no call to the menu, so only the menu's own
  // per-frame read can bring the badge up, and a single frame has to be enough.
  f.store().setInt(key::kSpin, 4);
  f.frames(1);
  EXPECT_TRUE(f.shown("Canvas/TopBar/spinTextImg"));
  EXPECT_EQ(f.text("Canvas/TopBar/spinTextImg/Text"), "4");
  f.store().setInt(key::kSpin, 0);
  f.frames(1);
  EXPECT_FALSE(f.shown("Canvas/TopBar/spinTextImg"));
}

TEST(MainMenu, StartShowsGemsAndConsumesTheCutSceneFlag) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.store().setInt(key::kGems, 77);
  f.start();
  EXPECT_EQ(f.text(kGems), "77");

  // The flag carries a request across the reload: it is set to 1 before it and put back to 0 by
  // the menu that comes up, so that a later load does not see it again. The music is switched off
  // at once and must be on again afterwards.
  f.menu().PlayMenuCutScene();
  EXPECT_EQ(f.store().getInt(key::kMenuCutScene), 1);
  EXPECT_FALSE(Music::instanceRef->source()->enabled());
  f.frames(2);  // the reload, then its first frame
  EXPECT_EQ(f.store().getInt(key::kMenuCutScene), 0);
  EXPECT_TRUE(Music::instanceRef->source()->enabled());
}

TEST(MainMenu, OneMusicTrackPlaysOnAcrossMenuLoads) {
  MenuFixture f;
  f.start();
  Music* first = Music::instanceRef.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->source()->isPlaying());
  EXPECT_EQ(first->source()->playCount(), 1);
  // The menu scene brings a music object with each load, while the first one lives on through
  // scene changes. The later ones must give way: the same pointer, a single object and a play
  // count of 1 show that the track was neither doubled nor restarted.
  f.start();
  f.engine.loadSceneNow(kites::kPlayScene);
  f.start();
  EXPECT_EQ(Music::instanceRef.get(), first);
  EXPECT_EQ(f.engine.findObjectsOfType<Music>().size(), 1u);
  EXPECT_EQ(first->source()->playCount(), 1);  // never restarted
}

TEST(MainMenu, ShopAndDialogsOpenAndClose) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  auto* shop = f.engine.findObjectOfType<KiteSelection>();
  ASSERT_TRUE(f.click("Canvas/mainMenu/ShopPress"));
  EXPECT_TRUE(f.shown("Canvas/shopMenu"));
  EXPECT_TRUE(f.shown("Canvas/shopMenu/ShopParent"));
  EXPECT_FALSE(f.shown(kMain));
  EXPECT_TRUE(shop->isShop);

  shop->notEnoughMenu->setActive(true);
  ASSERT_TRUE(f.click("Canvas/notEnoughMenu/Dialog/notEnoughOkPress"));
  EXPECT_FALSE(shop->notEnoughMenu->activeSelf());
  // One OK handler serves both purchase dialogs, so both are opened first and a single call must
  // close the two.
  shop->kitePurchasedMenu->setActive(true);
  shop->ThreadPurchaseMenu->setActive(true);
  f.menu().PurchaseOKPRess();
  EXPECT_FALSE(shop->kitePurchasedMenu->activeSelf());
  EXPECT_FALSE(shop->ThreadPurchaseMenu->activeSelf());

  ASSERT_TRUE(f.click("Canvas/shopMenu/MainMenuPress"));
  EXPECT_FALSE(f.shown("Canvas/shopMenu"));
  EXPECT_TRUE(f.shown(kMain));

  ASSERT_TRUE(f.click("Canvas/mainMenu/OpenExitPanel"));
  EXPECT_TRUE(f.shown("Canvas/ExitPanel"));
  ASSERT_TRUE(f.click("Canvas/ExitPanel/Dialog/Close"));
  EXPECT_FALSE(f.shown("Canvas/ExitPanel"));
  // Closing the panel must not quit; only the exit button on the reopened panel may raise the
  // request.
  EXPECT_FALSE(f.engine.quitRequested());
  f.click("Canvas/mainMenu/OpenExitPanel");
  ASSERT_TRUE(f.click("Canvas/ExitPanel/Dialog/exitPress"));
  EXPECT_TRUE(f.engine.quitRequested());
}

TEST(MainMenu, LinksOpenTheirDeploymentAddresses) {
  {
    // This build sets no address: no link button shows, and no rating prompt ever.
    MenuFixture f;
    f.store().setInt(key::kLogin, 1);
    // With 7 turns counted, this start is the eighth, on which a prompt would be due. Its absence
    // is therefore down to the missing address and not to the count.
    f.store().setInt(key::kRateUsTurn, 7);
    f.start();
    for (const char* hidden : {"RateUS", "MoreGames", "Fb", "VeltroGames", "Ad1", "Ad2", "Ad3",
                               "Ad4", "OtherGamesTitle"})
      EXPECT_FALSE(f.shown(std::string("Canvas/mainMenu/") + hidden)) << hidden;
    EXPECT_FALSE(f.shown("Canvas/RateUsPanel"));
  }
  menutest::StorePageSet page;
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  const auto& links = kites::content::menuLinks();
  // The store page alone: the buttons of the other links are not shown.
  ASSERT_TRUE(f.click("Canvas/mainMenu/RateUS"));
  EXPECT_EQ(f.device().lastUrl, links.storePage);
  EXPECT_EQ(f.store().getInt(key::kRateUs), 1);
  for (const char* hidden :
       {"MoreGames", "Fb", "VeltroGames", "Ad1", "Ad2", "Ad3", "Ad4", "OtherGamesTitle"})
    EXPECT_FALSE(f.shown(std::string("Canvas/mainMenu/") + hidden)) << hidden;

  // Set, they show and open their addresses.
  kites::content::MenuLinks all{"s", "d", "f", {"g0", "g1", "g2", "g3", "g4"}};
  // Run again with all addresses given, the same function has to bring back the buttons it hid at
  // the start. It only decides what is shown; the addresses opened on a press are the menu's own
  // fields, set next.
  kites::content::hideUnconfiguredLinks(f.menu().mainMenu, all);
  f.menu().moreGamesUrl = all.developerPage;
  f.menu().fbUrl = all.socialPage;
  f.menu().otherGameUrls = all.otherGames;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MoreGames", "d"}, {"Fb", "f"}, {"VeltroGames", "g0"}, {"Ad1", "g1"}, {"Ad4", "g4"}};
  for (const auto& [button, url] : cases) {
    ASSERT_TRUE(f.click("Canvas/mainMenu/" + button));
    EXPECT_EQ(f.device().lastUrl, url) << button;
  }

  // A link left unset says so and opens nothing.
  f.menu().fbUrl.clear();
  // Emptied first, as it still holds the address from the last press above and would hide whether
  // this call opened one.
  f.device().lastUrl.clear();
  f.menu().Fb();
  EXPECT_TRUE(f.device().lastUrl.empty());
  ASSERT_EQ(f.log.errors.size(), 1u);
}

TEST(MainMenu, AdButtonsReachTheAdControllerOnlyWhenOneExists) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  // The scene brings its own ad controller, so it is removed to get a menu without one. The frame
  // after it lets the removal take effect before the menu's calls are tried.
  f.engine.destroy(&AdsController::Instance->gameObject());
  f.frames(1);
  f.menu().ShowRectangleBanner();  // no ad controller in the scene: nothing happens
  f.menu().DestroyRectangleBanner();
  f.menu().DoubleGiftAd();
  EXPECT_TRUE(f.log.errors.empty());

  auto& ads = f.engine.create("Ads")->add<AdsController>();
  f.frames(1);
  f.menu().ShowRectangleBanner();
  EXPECT_TRUE(ads.bannerViewRectangle);
  f.menu().DestroyRectangleBanner();
  EXPECT_FALSE(ads.bannerViewRectangle);
  // Requested by hand so that there is a top banner for the level press to take down.
  ads.RequestBanner();
  f.click("Canvas/mainMenu/GamePlayPress");
  f.click(levelButton(0));
  EXPECT_FALSE(ads.bannerView);  // the top banner goes before the match
}

// Every widget fits on the 1280x720 canvas and no two buttons of one panel overlap.
TEST(MainMenu, LayoutFitsTheCanvasWithoutOverlappingButtons) {
  MenuFixture f;
  f.start();
  std::vector<eng::Button*> buttons;
  for (eng::GameObject* o : f.engine.objects()) {
    if (o->name() == "Bleed") continue;  // a bar's colour past the canvas, meant to reach out
    for (eng::Widget* w : o->getAll<eng::Widget>()) {
      // The position is the corner with the smallest coordinates, so the far edge is position plus
      // size. A widget that ends exactly on the canvas border still fits.
      eng::Vec2 p = w->canvasPos();
      EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + w->size.x <= eng::kCanvasWidth &&
                  p.y + w->size.y <= eng::kCanvasHeight)
          << o->path() << " at " << p.x << "," << p.y << " size " << w->size.x << "x" << w->size.y;
    }
    if (auto* b = o->get<eng::Button>()) buttons.push_back(b);
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      eng::Button* a = buttons[i];
      eng::Button* b = buttons[j];
      // Only buttons with the same direct parent are compared, since those of different panels may
      // lie over each other.
      if (a->gameObject().parent() != b->gameObject().parent()) continue;
      eng::Vec2 pa = a->canvasPos(), pb = b->canvasPos();
      // Two rectangles are apart when one ends before the other begins on at least one axis.
      // Touching edges count as apart: a button at x 100 with width 200 ends at 300, and a
      // neighbour may start at 300.
      bool apart = pa.x + a->size.x <= pb.x || pb.x + b->size.x <= pa.x ||
                   pa.y + a->size.y <= pb.y || pb.y + b->size.y <= pa.y;
      EXPECT_TRUE(apart) << a->gameObject().path() << " overlaps " << b->gameObject().path();
    }
  }
}
