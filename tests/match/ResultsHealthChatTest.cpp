// The timed match's result panel, the start health and the emoji chat.
#include <gtest/gtest.h>

#include "FightFixture.h"
#include "match/WinResults.h"

using namespace fight_test;

namespace {

// Each load of the play scene runs the builder below again and refills these pointers, so they
// refer to the latest play scene and must be read afresh after a reload. The builder captures
// this, so a ResultScene must stay where it was made and not be copied or moved.
struct ResultScene {
  Engine e;
  SPGameManager* manager = nullptr;
  WinResults* results = nullptr;
  GameObject* panel = nullptr;
  GameObject *win = nullptr, *loss = nullptr, *tie = nullptr;
  Image *playerImg = nullptr, *opImg = nullptr;
  RichLabel* playerName = nullptr;
  Label* opName = nullptr;

  ResultScene() {
    // The store is filled before the scene loads, so anything that reads it at start or when the
    // panel first shows finds these values. Mode 1 is the timed match, and the two avatar numbers
    // index the three-entry AvatarSprite list.
    e.store().setInt("GameMode", 1);
    e.store().setInt("PlayerAvatar", 2);
    e.store().setInt("OpImgNmbr", 1);
    e.store().setString("PlayerName", "<b>Asha</b>");
    e.store().setString("OpName", "Kabir");
    e.addScene("menu", [](Engine&) {});
    e.addScene("play", [this](Engine& en) {
      manager = &en.create("GameManager")->add<SPGameManager>();
      manager->AvatarSprite = {{"avatar_0"}, {"avatar_1"}, {"avatar_2"}};
      panel = en.create("OnlineWinPanel");
      // The panel is hidden before WinResults is added, so all the fields assigned below are in
      // place by the time the panel first shows.
      panel->setActive(false);
      win = en.create("PlayerWinImg", panel);
      loss = en.create("OpponenWinImg", panel);
      tie = en.create("MatchTieText", panel);
      // All three start shown, as an artist might leave them.
      playerImg = &en.create("playerImg", panel)->add<Image>();
      opImg = &en.create("OpImg", panel)->add<Image>();
      playerName = &en.create("PlayerName", panel)->add<RichLabel>();
      opName = &en.create("OpName", panel)->add<Label>();
      results = &panel->add<WinResults>();
      results->manager = manager;
      results->PlayerWinImg = win;
      results->OpponenWinImg = loss;
      results->MatchTieText = tie;
      results->playerImg = playerImg;
      results->OpImg = opImg;
      results->PlayerName = playerName;
      results->OpName = opName;
    });
    // Scenes are numbered in the order they were added, so 1 is "play". The load has to come
    // before any use of the pointers, because the builder sets them.
    e.loadSceneNow(1);
    e.runFrame();
  }
};

}  // namespace

TEST(WinResults, ShowsExactlyOneOutcomeDecidedWhenThePanelFirstShows) {
  struct Case {
    int mine, theirs;
    bool win, loss, tie;
  };
  // A tie is tried both at 0 : 0 and at 4 : 4, so it has to follow from equal points and not from
  // the absence of points.
  for (Case c : {Case{3, 1, true, false, false}, Case{1, 2, false, true, false},
                 Case{0, 0, false, false, true}, Case{4, 4, false, false, true}}) {
    SCOPED_TRACE(std::to_string(c.mine) + " : " + std::to_string(c.theirs));
    ResultScene s;
    // TargetEnemy holds the player's own cuts and OpScore the opponent's. Both are set before the
    // panel shows, since that is when the outcome is fixed.
    s.manager->TargetEnemy = c.mine;
    s.manager->OpScore = c.theirs;
    EXPECT_FALSE(s.results->decided()) << "nothing is decided while the panel is hidden";
    s.panel->setActive(true);
    s.e.runFrame();
    EXPECT_EQ(s.win->activeSelf(), c.win);
    EXPECT_EQ(s.loss->activeSelf(), c.loss);
    EXPECT_EQ(s.tie->activeSelf(), c.tie);
    // Points that change later, even with the panel shown again, change nothing.
    s.manager->OpScore += 5;
    // With 5 added, 3 : 1 has become 3 : 6 and 4 : 4 has become 4 : 9. Deciding again on the
    // second show would turn that win and both ties into losses.
    s.panel->setActive(false);
    s.panel->setActive(true);
    s.e.runFrame();
    EXPECT_EQ(s.win->activeSelf(), c.win);
    EXPECT_EQ(s.loss->activeSelf(), c.loss);
    EXPECT_EQ(s.tie->activeSelf(), c.tie);
  }
}

TEST(WinResults, ShowsAvatarsAndNamesAsPlainText) {
  ResultScene s;
  s.panel->setActive(true);
  // No frame runs between showing the panel and these checks, so the pictures and names must be
  // filled in during activation itself.
  EXPECT_EQ(s.playerImg->picture.name, "avatar_2");
  EXPECT_EQ(s.opImg->picture.name, "avatar_1");
  // Had the rich label parsed the stored name as markup, the visible text would be just Asha.
  EXPECT_EQ(s.playerName->visibleText(), "<b>Asha</b>") << "a name is never markup";
  EXPECT_EQ(s.opName->text, "Kabir");
}

TEST(WinResults, AnAvatarIndexOutsideTheListKeepsThePictureAndSaysSo) {
  LogCapture log;
  ResultScene s;
  // This is written after the scene has started, so only a read made when the panel shows can meet
  // the 9. Valid indices here are 0 to 2.
  s.e.store().setInt("OpImgNmbr", 9);
  s.opImg->picture = {"placeholder"};
  s.panel->setActive(true);
  EXPECT_EQ(s.opImg->picture.name, "placeholder");
  EXPECT_EQ(s.playerImg->picture.name, "avatar_2");
  // An assertion, not an expectation, because the next line indexes the first error and must not
  // run on an empty list.
  ASSERT_FALSE(log.errors.empty());
  EXPECT_NE(log.errors[0].find("OpImgNmbr 9"), std::string::npos);
}

TEST(WinResults, RematchReloadsThePlaySceneAndMainMenuGoesToTheMenu) {
  ResultScene s;
  s.results->ReMatch();  // no banner, no ad controller: reloads all the same
  s.e.runFrame();
  EXPECT_EQ(s.e.sceneIndex(), 1);
  // The reload has made s.results point at the new scene's component. A copy of the pointer taken
  // before the frame would still refer to the old panel.
  EXPECT_FALSE(s.results->decided()) << "a new match, a new panel";
  s.results->MainMenu();
  s.e.runFrame();
  EXPECT_EQ(s.e.sceneIndex(), 0);
}

TEST(PlayerHealth, StartHealthDependsOnTheThreadAndTheBarStartsFull) {
  LogCapture quiet;  // threads 7 and -1 have no string material
  struct Case {
    int thread, lo, hi;
  };
  // Threads 0 to 5 start at 150 + 50 * thread and span 50 points, so thread 2 gives 250 up to but
  // not including 300. Numbers outside 0 to 5, on either side, share the range of thread 5.
  for (Case c : {Case{0, 150, 200}, Case{1, 200, 250}, Case{2, 250, 300}, Case{3, 300, 350},
                 Case{4, 350, 400}, Case{5, 400, 450}, Case{7, 400, 450}, Case{-1, 400, 450}}) {
    SCOPED_TRACE(c.thread);
    EXPECT_EQ(PlayerHealth::healthRange(c.thread), std::make_pair(c.lo, c.hi));
    int seen_lo = 1000, seen_hi = 0;
    // Health is drawn once as a fight starts, so each seed needs a fight of its own to give
    // another sample.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      Fight f({.thread = c.thread, .seed = seed});
      f.frames(1);
      const int h = f.health->randHealth;
      EXPECT_GE(h, c.lo);
      EXPECT_LT(h, c.hi);
      seen_lo = std::min(seen_lo, h);
      seen_hi = std::max(seen_hi, h);
      EXPECT_EQ(f.bar->maxValue, static_cast<float>(h));
      EXPECT_EQ(f.bar->value(), static_cast<float>(h));
      EXPECT_EQ(f.bar->minValue, 0);
    }
    // A range holds 50 values, so the widest possible gap is 49. Over 60 seeds a gap above 25
    // rules out a constant or a narrow draw.
    EXPECT_GT(seen_hi - seen_lo, 25) << "draws spread over the range";
  }
}

TEST(PlayerHealth, TryAgainRefillsUpToTheTopFreesTheKiteAndPauses) {
  Fight f;
  f.warmUp();
  const float full = static_cast<float>(f.health->randHealth);
  // A press adds 100, so being 130 short shows both results: the first press leaves the bar 30
  // short, and the second would pass the top by 70 without the cap. The lowest possible start
  // health is 150, so the bar stays above zero here.
  f.bar->setValue(full - 130);
  f.kiteBody->setKinematic(true);
  f.health->TryAgainPress();
  EXPECT_EQ(f.bar->value(), full - 30);
  EXPECT_FALSE(f.kiteBody->isKinematic());
  EXPECT_TRUE(f.showing(f.manager->PauseMenu));
  EXPECT_EQ(f.e.timeScale(), 0);
  f.health->TryAgainPress();
  EXPECT_EQ(f.bar->value(), full) << "never above the top";
}

TEST(Chat, EachEmojiSchedulesItsOwnHide) {
  Fight f;
  GameObject* canvas = f.e.findByPath("Canvas");
  GameObject* bubble = f.e.create("ImojiToShow", canvas);
  f.chatScript->imojiToShow = &bubble->add<Image>();
  bubble->setActive(false);
  GameObject* picker = f.e.create("ChatBox", canvas);
  f.chatScript->chatBox = picker;
  Image& smile = f.e.create("showImoji(0)", picker)->add<Image>();
  smile.picture = {"emoji_0"};
  Image& wink = f.e.create("showImoji(1)", picker)->add<Image>();
  wink.picture = {"emoji_1"};

  f.chatScript->showImoji(&smile);
  EXPECT_TRUE(f.showing(bubble));
  EXPECT_EQ(f.chatScript->imojiToShow->picture.name, "emoji_0");
  EXPECT_FALSE(picker->activeSelf());
  // A hide comes 240 frames, or 4 s, after its send. At frame 180 the first hide is still 60
  // frames away, so the bubble is up when the second emoji replaces its picture.
  f.frames(180);
  picker->setActive(true);
  f.chatScript->showImoji(&wink);
  EXPECT_EQ(f.chatScript->imojiToShow->picture.name, "emoji_1");
  // The first send's hide takes the second emoji 1 s after it came up.
  f.frames(59);
  EXPECT_TRUE(f.showing(bubble));
  f.frames(1);
  EXPECT_FALSE(f.showing(bubble));
  // Paused, a hide waits.
  f.chatScript->showImoji(&smile);
  // Two hides are pending now: the second send's, due in 180 frames, and the new one, due in 240.
  // Neither may fire during the 600 paused frames, and the 240 frames after the pause cover both.
  f.e.setTimeScale(0);
  f.frames(600);
  EXPECT_TRUE(f.showing(bubble));
  f.e.setTimeScale(1);
  f.frames(240);
  EXPECT_FALSE(f.showing(bubble));
}
