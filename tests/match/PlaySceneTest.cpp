// The real play scene around the match manager: what a fresh player sees, a button flow
// by object paths back to the menu, and the interface's names and layout.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "match/PlayerRope.h"
#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "support/SceneDriver.h"

using eng::Engine;
using eng::GameObject;

namespace {

// gtest builds a new fixture object for each test, so one test's engine is not handed on to the
// next. Loading the scene is left to the tests, because some of them must write to the store
// before it starts.
class PlaySceneTest : public ::testing::Test, public SceneDriver {
 protected:
  Engine e;
  // The base is constructed before e, so SceneDriver's constructor may keep this reference but
  // must not use the engine yet.
  PlaySceneTest() : SceneDriver(e) {}
  void SetUp() override { kites::registerScenes(e); }
};
}  // namespace

TEST_F(PlaySceneTest, FreshStoreShowsCareerLevelZeroWithTheTutorial) {
  e.loadSceneNow(kites::kPlayScene);
  frames(600);
  EXPECT_EQ(e.sceneIndex(), kites::kPlayScene);
  EXPECT_TRUE(shown("Canvas/Tutorial"));
  EXPECT_TRUE(shown("Canvas/OfflineScorePanel"));
  // The 1 after the slash agrees with LevelEnemys[0], which a later test pins to 1, so a change to
  // the first level's entry touches both tests.
  EXPECT_EQ(text("Canvas/OfflineScorePanel/KiteLeftText"), "0/1");
  EXPECT_EQ(text("Canvas/CoinBox/scoreLabel"), "0");
  for (const char* hidden :
       {"Canvas/OnlineScorePanel", "Canvas/ChatButton", "Canvas/PauseMenu", "Canvas/GameOverMenu",
        "Canvas/PlayResultPanel", "Canvas/GameCompleteMenu", "Canvas/OnlineWinPanel"})
    EXPECT_FALSE(shown(hidden)) << hidden;
  // An opponent may come to fight under the tutorial; the notice says so only then.
  EXPECT_EQ(shown("Canvas/CuttingText"), e.findObjectOfType<PlayerRope>()->isPeach);
  // The match runs on under the tutorial, unlike under the pause menu, where the time scale is 0.
  // Showing the tutorial does not count as watching it: the stored flag is still 0 after 600
  // frames, and the next test finds 1 after a skip.
  EXPECT_EQ(e.timeScale(), 1);
  EXPECT_EQ(e.store().getInt("TutorialWatched"), 0);
}

TEST_F(PlaySceneTest, SkipPauseResumeAndMenuEndInTheMenuWithTheStoreAsPlayed) {
  e.loadSceneNow(kites::kPlayScene);
  frames(10);
  ASSERT_TRUE(click("Canvas/Tutorial/SkipTurorial"));
  frames(10);
  EXPECT_FALSE(shown("Canvas/Tutorial"));
  ASSERT_TRUE(click("Canvas/PausePress"));
  frames(10);
  EXPECT_TRUE(shown("Canvas/PauseMenu"));
  // Frames go on running at time scale 0, which is how the menu can still take the click on
  // ResumePress.
  EXPECT_EQ(e.timeScale(), 0);
  ASSERT_TRUE(click("Canvas/PauseMenu/ResumePress"));
  frames(10);
  EXPECT_FALSE(shown("Canvas/PauseMenu"));
  EXPECT_EQ(e.timeScale(), 1);
  ASSERT_TRUE(click("Canvas/PausePress"));
  frames(1);
  ASSERT_TRUE(click("Canvas/PauseMenu/MenuPress"));
  EXPECT_EQ(e.sceneIndex(), kites::kPlayScene);  // the load waits for the frame's end
  frames(10);
  EXPECT_EQ(e.sceneIndex(), kites::kMenuScene);

  auto& s = e.store();
  // The skip leaves its mark, but going out through the pause menu counts as neither a failed nor
  // a won level, so the counters still read 0.
  EXPECT_EQ(s.getInt("TutorialWatched"), 1);
  EXPECT_EQ(s.getInt("showLevelsMenu"), 0);
  EXPECT_EQ(s.getInt("FailedTimes"), 0);
  EXPECT_EQ(s.getInt("UnlockedLevel"), 0);
  EXPECT_EQ(s.getInt("SelectedLevel"), 0);
  EXPECT_EQ(s.getInt("GameMode"), 0);
  EXPECT_EQ(s.getInt("Score"), 0);
}

TEST_F(PlaySceneTest, TimedMatchShowsOneOpponentKiteAndTheClock) {
  // Mode and opponent are stored before the load so that the scene finds them when it starts.
  e.store().setInt("GameMode", 1);
  e.store().setString("OpName", "Kabir");
  e.loadSceneNow(kites::kPlayScene);
  frames(2);
  SPGameManager* m = e.findObjectOfType<SPGameManager>();
  ASSERT_NE(m, nullptr);
  ASSERT_FALSE(m->EnemyKites.empty());
  int flying = 0;
  for (GameObject* k : m->EnemyKites) flying += k->activeInHierarchy() ? 1 : 0;
  EXPECT_EQ(flying, 1);
  EXPECT_TRUE(shown("Canvas/OnlineScorePanel"));
  EXPECT_TRUE(shown("Canvas/ChatButton"));
  EXPECT_FALSE(shown("Canvas/OfflineScorePanel"));
  EXPECT_FALSE(shown("Canvas/Tutorial"));
  // Two frames are enough for the clock to drop below two minutes. The text holds for this moment,
  // so running a second or more above would call for another one.
  EXPECT_EQ(text("Canvas/OnlineScorePanel/timeText"), "01:59");
  EXPECT_EQ(text("Canvas/OnlineScorePanel/OpNameText"), "Kabir: 0");
}

TEST_F(PlaySceneTest, InterfaceIsNamedAfterTheManagerAndFitsThePhoneCanvas) {
  // No frame is run in this test: the references, names and places checked here must be ready as
  // soon as the load returns.
  e.loadSceneNow(kites::kPlayScene);
  SPGameManager* m = e.findObjectOfType<SPGameManager>();
  ASSERT_NE(m, nullptr);
  ASSERT_GE(m->Cameras.size(), 3u);
  ASSERT_NE(m->Cameras[0]->get<eng::Camera>(), nullptr);
  EXPECT_GE(m->AvatarSprite.size(), 8u);
  EXPECT_EQ(m->LevelEnemys.size(), 100u);
  EXPECT_EQ(m->LevelEnemys[0], 1);
  EXPECT_NE(m->player, nullptr);

  // Panels are held as object pointers, labels and images as components, so the latter are taken
  // to the object that carries them. A field and its object share one name, which is what lets
  // other tests reach the same thing by path.
  const std::pair<const GameObject*, const char*> named[] = {
      {m->PauseMenu, "PauseMenu"},
      {m->GameOverMenu, "GameOverMenu"},
      {m->GameCompleteMenu, "GameCompleteMenu"},
      {m->Tutorial, "Tutorial"},
      {m->OnlineScorePanel, "OnlineScorePanel"},
      {m->OfflineScorePanel, "OfflineScorePanel"},
      {m->OnlineWinPanel, "OnlineWinPanel"},
      {m->PlayResultPanel, "PlayResultPanel"},
      {m->ChatButton, "ChatButton"},
      {&m->scoreLabel->gameObject(), "scoreLabel"},
      {&m->CuttingText->gameObject(), "CuttingText"},
      {&m->KiteLeftText->gameObject(), "KiteLeftText"},
      {&m->GameCompltScoreLabel->gameObject(), "GameCompltScoreLabel"},
      {&m->PlayerAvatarImg->gameObject(), "PlayerAvatarImg"},
      {&m->OpponentAvatatImg->gameObject(), "OpponentAvatatImg"},
      {&m->PlayerNameText->gameObject(), "PlayerNameText"},
      {&m->OpNameText->gameObject(), "OpNameText"},
      {&m->timeText->gameObject(), "timeText"},
  };
  for (const auto& [obj, name] : named) {
    ASSERT_NE(obj, nullptr) << name;
    EXPECT_EQ(obj->name(), name);
  }

  // Every button of the match's interface lies on the canvas and is big enough for a
  // thumb.
  const char* ours[] = {"Canvas/PausePress",        "Canvas/CameraToggle",
                        "Canvas/ChatButton",        "Canvas/Dheel",
                        "Canvas/Kheench",           "Canvas/MoveCheck",
                        "Canvas/Tutorial/",         "Canvas/PauseMenu/",
                        "Canvas/GameOverMenu/",     "Canvas/PlayResultPanel/",
                        "Canvas/GameCompleteMenu/", "Canvas/AdTools/"};
  // A prefix counts only at the start of the path. With a closing slash it takes in what lies
  // beneath a panel: "Canvas/PauseMenu/ResumePress" matches "Canvas/PauseMenu/", while the panel
  // "Canvas/PauseMenu" itself does not.
  auto isOurs = [&](const std::string& path) {
    for (const char* prefix : ours)
      if (path.rfind(prefix, 0) == 0) return true;
    return false;
  };
  std::set<std::string> paths;
  for (GameObject* o : e.objects()) {
    auto* b = o->get<eng::Button>();
    if (!b || !isOurs(o->path())) continue;
    // insert gives false in second when the path is already in the set. Clicks are addressed by
    // path, so two buttons sharing one could not be told apart.
    EXPECT_TRUE(paths.insert(o->path()).second) << "two buttons at " << o->path();
    eng::Vec2 p = b->canvasPos();
    EXPECT_GE(p.x, 0) << o->path();
    EXPECT_GE(p.y, 0) << o->path();
    EXPECT_LE(p.x + b->size.x, eng::kCanvasWidth) << o->path();
    EXPECT_LE(p.y + b->size.y, eng::kCanvasHeight) << o->path();
    EXPECT_GE(b->size.y, 60) << o->path();
  }
  // Without a minimum, a renamed panel or a wrong prefix would leave the loop above with nothing
  // to check, and the test would still pass.
  EXPECT_GE(paths.size(), 20u);
  const std::pair<const char*, const char*> hotkeys[] = {{"Canvas/MoveCheck", "w"},
                                                         {"Canvas/Dheel", "a"},
                                                         {"Canvas/Kheench", "d"},
                                                         {"Canvas/PausePress", "p"},
                                                         {"Canvas/CameraToggle", "c"}};
  for (const auto& [path, key] : hotkeys) {
    GameObject* o = obj(path);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->get<eng::Button>()->hotkey, key) << path;
  }
}

TEST_F(PlaySceneTest, MenusAndResultsLockTheMatchControlsUnderThem) {
  e.store().setInt("TutorialWatched", 1);
  e.loadSceneNow(kites::kPlayScene);
  frames(2);
  // A path that finds nothing reads as not interactable, so the checks before the pause also show
  // that PausePress and MoveCheck exist.
  auto interactable = [&](const std::string& path) {
    GameObject* o = obj(path);
    return o && o->get<eng::Button>()->interactable;
  };
  // The tag over the player's kite, and a falling kite's "+10", would draw over a card.
  GameObject* tag = obj("Markers/PlayerKiteTag");
  ASSERT_NE(tag, nullptr);
  auto drawn = [&] { return tag->get<eng::Widget>()->enabled(); };
  EXPECT_TRUE(interactable("Canvas/PausePress"));
  EXPECT_TRUE(interactable("Canvas/MoveCheck"));
  EXPECT_TRUE(drawn());
  ASSERT_TRUE(click("Canvas/PausePress"));
  frames(1);
  // Paused: pausing again, the camera and flying wait until the match resumes.
  for (const char* p : {"Canvas/PausePress", "Canvas/CameraToggle", "Canvas/MoveCheck",
                        "Canvas/Dheel", "Canvas/Kheench"})
    EXPECT_FALSE(interactable(p)) << p;
  EXPECT_FALSE(drawn());
  ASSERT_TRUE(click("PauseMenu/ResumePress"));
  frames(1);
  EXPECT_TRUE(interactable("Canvas/PausePress"));
  EXPECT_TRUE(drawn());
  // The level result holds the time scale at 0: no pause-and-resume behind it.
  e.findObjectOfType<SPGameManager>()->GameComplete();
  frames(100);  // the last kite falls a moment before the result covers it
  EXPECT_FALSE(interactable("Canvas/PausePress"));
  EXPECT_FALSE(drawn());
  EXPECT_EQ(e.timeScale(), 0.0f);
}

// The timed match's top bar, the notices and the emoji bubbles each keep a place of
// their own on the canvas, so they cannot overlap at 16:9, 20:9 or 4:3 (the canvas is
// scaled uniformly to fit).
TEST_F(PlaySceneTest, TheTimedMatchsBarNoticesAndBubblesNeverOverlap) {
  e.store().setInt("GameMode", 1);
  e.store().setInt("TutorialWatched", 1);
  e.loadSceneNow(kites::kPlayScene);
  frames(2);
  const char* paths[] = {"Canvas/PausePress",        "Canvas/CoinBox",       "Canvas/DistanceText",
                         "Canvas/OnlineScorePanel",  "Canvas/CameraToggle",  "Canvas/ChatButton",
                         "Canvas/imojiToShow",       "Canvas/OpImojiToShow", "Canvas/CuttingText",
                         "Canvas/KiteCollectedPanel"};
  struct Box {
    const char* path;
    eng::Vec2 lo, hi;
  };
  std::vector<Box> boxes;
  // No check here asks whether the object is shown: a notice or bubble must have a free place even
  // while it is hidden.
  for (const char* p : paths) {
    GameObject* o = obj(p);
    ASSERT_NE(o, nullptr);
    auto* w = o->get<eng::Widget>();
    ASSERT_NE(w, nullptr) << p;
    boxes.push_back({p, w->canvasPos(), w->canvasPos() + w->size});
  }
  // Inside the panel: avatars, names and the clock side by side.
  for (const char* p :
       {"PlayerAvatarImg", "PlayerNameText", "timeText", "OpNameText", "OpponentAvatatImg"}) {
    auto* w = obj(std::string("Canvas/OnlineScorePanel/") + p)->get<eng::Widget>();
    // The contents go in under their bare names, without a slash, and after the panel. The pair
    // loop below relies on both.
    boxes.push_back({p, w->canvasPos(), w->canvasPos() + w->size});
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_GE(boxes[i].lo.x, 0) << boxes[i].path;
    EXPECT_LE(boxes[i].hi.x, eng::kCanvasWidth) << boxes[i].path;
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      // The panel is box 3 and its contents are boxes 10 to 14, so in such a pair the panel is i
      // and the content is j. Those pairs overlap by design and are skipped; 11 and 12,
      // PlayerNameText and timeText, are still compared, as is CoinBox with the contents.
      const bool inside = std::string(boxes[j].path).find('/') == std::string::npos &&
                          std::string(boxes[i].path) == "Canvas/OnlineScorePanel";
      if (inside) continue;  // the panel's own contents
      // Two boxes are apart when one ends before the other begins on either axis. Touching edges
      // pass: a box ending at x 100 is apart from one starting at x 100.
      const bool apart = boxes[i].hi.x <= boxes[j].lo.x || boxes[j].hi.x <= boxes[i].lo.x ||
                         boxes[i].hi.y <= boxes[j].lo.y || boxes[j].hi.y <= boxes[i].lo.y;
      EXPECT_TRUE(apart) << boxes[i].path << " overlaps " << boxes[j].path;
    }
  }
  EXPECT_EQ(text("Canvas/OnlineScorePanel/timeText"), "01:59");
}
