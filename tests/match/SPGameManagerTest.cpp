// The match manager on a small fixture scene: match start for both kinds, level
// completion, game over, the timed clock, double coins, pause and navigation, and saves
// that point outside the scene's lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/audio/Audio.h"
#include "platform/render/Renderers.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "services/AdsController.h"
#include "services/GameServices.h"
#include "support/LogCapture.h"

using eng::Engine;
using eng::GameObject;

namespace {

// Records what the menu scene saw of the store when it started.
class MenuProbe : public eng::Component {
 public:
  // Static because the menu scene builds its own probe, which the tests never hold. The value -1
  // means that no probe has woken or that the key was not in the store, so a test also checks the
  // scene index to tell the two apart.
  static int showLevelsMenuAtAwake;
  void onAwake() override {
    showLevelsMenuAtAwake = gameObject().engine().store().getInt("showLevelsMenu", -1);
  }
};
int MenuProbe::showLevelsMenuAtAwake = -1;

struct MatchOptions {
  // The index is the selected level and the value is the count that completes it, so level 2 needs
  // 3. The expected texts such as "0/4" for level 3 come from this list.
  std::vector<int32_t> levels{1, 2, 3, 4, 5};
  bool withAds = false;
  bool withServices = true;
  bool withGameOverMenu = true;
  int enemyKites = 4;
};

eng::Label* labelObj(Engine& e, GameObject* parent, const std::string& name) {
  auto& l = e.create(name, parent)->add<eng::Label>();
  return &l;
}

GameObject* hidden(Engine& e, GameObject* parent, const std::string& name) {
  GameObject* o = e.create(name, parent);
  o->setActive(false);
  return o;
}

// Runs again at each load of the match scene, so the objects and the manager's pointers to them
// are new each time. What an option switches off is simply not created.
void buildMatch(Engine& e, const MatchOptions& o) {
  if (o.withAds) e.create("AdsController")->add<AdsController>();
  if (o.withServices) e.create("GameServices")->add<GameServices>();
  GameObject* canvas = e.create("Canvas");
  auto& m = e.create("GameManager")->add<SPGameManager>();
  m.LevelEnemys = o.levels;
  m.AvatarSprite = {{"a0"}, {"a1"}, {"a2"}};
  m.player = e.create("player");
  m.player->add<eng::AudioSource>().clip = "gameover";
  m.PauseMenu = hidden(e, canvas, "PauseMenu");
  if (o.withGameOverMenu) m.GameOverMenu = hidden(e, canvas, "GameOverMenu");
  m.GameCompleteMenu = hidden(e, canvas, "GameCompleteMenu");
  m.Tutorial = hidden(e, canvas, "Tutorial");
  m.OnlineScorePanel = hidden(e, canvas, "OnlineScorePanel");
  // The one panel that starts shown. A timed match therefore has to hide it, while a career match
  // has to leave it up.
  m.OfflineScorePanel = e.create("OfflineScorePanel", canvas);
  m.OnlineWinPanel = hidden(e, canvas, "OnlineWinPanel");
  m.PlayResultPanel = hidden(e, canvas, "PlayResultPanel");
  m.ChatButton = hidden(e, canvas, "ChatButton");
  m.scoreLabel = labelObj(e, canvas, "scoreLabel");
  m.CuttingText = labelObj(e, canvas, "CuttingText");
  m.KiteLeftText = labelObj(e, m.OfflineScorePanel, "KiteLeftText");
  m.GameCompltScoreLabel = labelObj(e, m.PlayResultPanel, "GameCompltScoreLabel");
  m.PlayerAvatarImg = &e.create("PlayerAvatarImg", m.OnlineScorePanel)->add<eng::Image>();
  m.OpponentAvatatImg = &e.create("OpponentAvatatImg", m.OnlineScorePanel)->add<eng::Image>();
  m.PlayerNameText = labelObj(e, m.OnlineScorePanel, "PlayerNameText");
  m.OpNameText = labelObj(e, m.OnlineScorePanel, "OpNameText");
  m.timeText = labelObj(e, m.OnlineScorePanel, "timeText");
  for (int i = 0; i < o.enemyKites; ++i)
    m.EnemyKites.push_back(e.create("EnemyKite" + std::to_string(i)));
  GameObject* main = e.create("Main Camera");
  main->add<eng::Camera>();
  // Only the first entry carries a Camera component. The other two are plain objects that start
  // inactive, which is why the toggle test looks at a component for one and at active objects for
  // the others.
  m.Cameras = {main, hidden(e, nullptr, "Alt Camera"), hidden(e, nullptr, "Alt Rig")};
}

// Scene 0 stands for the menu, scene 1 for the match.
class MatchTest : public ::testing::Test {
 protected:
  Engine e;
  // The scene builder reads this through the captured fixture at load time, so a test has to
  // change it before it calls start().
  MatchOptions options;

  void SetUp() override {
    // The static outlives the fixture, so a value left by an earlier test has to be wiped.
    MenuProbe::showLevelsMenuAtAwake = -1;
    e.addScene("menu", [](Engine& en) { en.create("Menu")->add<MenuProbe>(); });
    e.addScene("match", [this](Engine& en) { buildMatch(en, options); });
  }

  void store(const std::string& k, int v) { e.store().setInt(k, v); }
  // The tests count on a key that was never written reading as 0, for instance FailedTimes before
  // the first failure.
  int stored(const std::string& k) { return e.store().getInt(k); }

  // Loads the match and runs its first frame (the manager starts in it).
  SPGameManager& start() {
    // The load builds the scene at once, but the manager's start needs a frame. A second call
    // replaces the scene while the store stays, so use the newly returned reference and not one
    // from an earlier call.
    e.loadSceneNow(1);
    e.runFrame();
    return *manager();
  }
  // Looked up at each call because a scene load replaces the manager.
  SPGameManager* manager() { return e.findObjectOfType<SPGameManager>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.runFrame();
  }
  // A null pointer counts as not shown, which lets the same check serve a scene built without that
  // menu. An active object under a hidden panel also counts as not shown.
  static bool on(const GameObject* o) { return o && o->activeInHierarchy(); }
};

}  // namespace

TEST(SPGameManagerClock, TextIsMinutesAndSecondsLeftRoundedDown) {
  // Fractions are dropped, not rounded: 119.5 is one minute and 59 seconds, and 0.5 already reads
  // 00:00 although time is left. A negative time is shown as zero.
  const struct {
    float seconds;
    const char* text;
  } table[] = {{120, "02:00"},  {119.5f, "01:59"}, {61.0f, "01:01"}, {59.99f, "00:59"},
               {9.2f, "00:09"}, {0.5f, "00:00"},   {600, "10:00"},   {-3, "00:00"}};
  for (const auto& row : table)
    EXPECT_EQ(SPGameManager::clockText(row.seconds), row.text) << row.seconds;
}

TEST_F(MatchTest, CareerStartPreparesPanelsAndShowsTutorialOnlyOnFirstLevelZero) {
  store("SelectedLevel", 0);
  SPGameManager& m = start();
  EXPECT_EQ(m.score, 0);
  EXPECT_TRUE(on(m.Tutorial));
  EXPECT_TRUE(on(m.OfflineScorePanel));
  EXPECT_FALSE(on(m.OnlineScorePanel));
  EXPECT_FALSE(on(m.ChatButton));
  EXPECT_FALSE(on(&m.CuttingText->gameObject()));
  EXPECT_EQ(m.KiteLeftText->text, "0/1");
  for (GameObject* k : m.EnemyKites) EXPECT_TRUE(on(k));  // career kites stay as placed

  // The store belongs to the engine and outlasts the reload inside start(), so this is how a
  // returning player is set up.
  store("TutorialWatched", 1);
  EXPECT_FALSE(on(start().Tutorial));
  store("TutorialWatched", 0);
  store("SelectedLevel", 2);
  SPGameManager& third = start();
  EXPECT_FALSE(on(third.Tutorial));
  // Two of the three that level 2 needs, so the label has something to show without completing the
  // level. The text follows in the next frame.
  third.TargetEnemy = 2;
  frames(1);
  EXPECT_EQ(third.KiteLeftText->text, "2/3");
}

TEST_F(MatchTest, CompletingTheFrontierUnlocksOneLevelAndReplayingUnlocksNone) {
  // A level unlocks the next one only when it is itself the highest unlocked: 2 with 2 unlocked
  // gives 3, while replaying 1 with 2 unlocked leaves 2.
  const struct {
    int selected, unlocked, unlockedAfter;
  } table[] = {{2, 2, 3}, {1, 2, 2}, {0, 0, 1}};
  for (const auto& row : table) {
    SCOPED_TRACE("level " + std::to_string(row.selected));
    store("TutorialWatched", 1);
    store("SelectedLevel", row.selected);
    store("UnlockedLevel", row.unlocked);
    SPGameManager& m = start();
    // With the count still below the target, no number of frames may bring up the result.
    frames(3);
    EXPECT_FALSE(on(m.PlayResultPanel));
    m.setScore(30);
    m.TargetEnemy = m.LevelEnemys[row.selected];
    frames(1);
    EXPECT_TRUE(on(m.PlayResultPanel));
    EXPECT_EQ(m.GameCompltScoreLabel->text, "30");
    EXPECT_EQ(e.timeScale(), 0);
    // Updates go on at time scale 0 and the count still meets the target in each of these frames,
    // so the manager has to remember that it has completed.
    frames(10);  // the completion does not run again
    EXPECT_EQ(stored("UnlockedLevel"), row.unlockedAfter);
  }
}

TEST_F(MatchTest, ATargetOfZeroCompletesInTheFirstFrameEvenUnderTheTutorial) {
  // A count of 0 already meets a target of 0, so the level is complete before anything is cut.
  // Level 0 is also the highest unlocked, hence the unlock to 1.
  options.levels = {0, 1};
  store("SelectedLevel", 0);
  SPGameManager& m = start();
  EXPECT_TRUE(on(m.Tutorial));
  EXPECT_TRUE(on(m.PlayResultPanel));
  EXPECT_EQ(stored("UnlockedLevel"), 1);
  EXPECT_EQ(e.timeScale(), 0);
}

TEST_F(MatchTest, GameOverRunsOnceWhenTwoCausesMeetInOneFrame) {
  // The second pass leaves GameOverMenu null. The failure still has to be counted, sounded and
  // frozen, just with no menu to show.
  for (bool withMenu : {true, false}) {
    SCOPED_TRACE(withMenu ? "with game-over menu" : "scene without game-over menu");
    options.withGameOverMenu = withMenu;
    store("TutorialWatched", 1);
    store("SelectedLevel", 1);
    // Starting at 4 makes a double count visible as 6 instead of 5.
    store("FailedTimes", 4);
    // The first pass leaves 20 in the store, which would otherwise carry over into the second.
    store("Score", 0);
    SPGameManager& m = start();
    m.setScore(20);
    // Both calls come before any frame runs, so the guard against a second game over has to take
    // hold inside the first call and not in the next update.
    m.GameOver();  // crash zone
    m.GameOver();  // lost entanglement, same frame
    frames(3);
    EXPECT_EQ(stored("FailedTimes"), 5);
    // The reload built a new player, so the count starts from zero in each pass.
    EXPECT_EQ(m.player->get<eng::AudioSource>()->playCount(), 1);
    EXPECT_EQ(on(m.GameOverMenu), withMenu);
    EXPECT_EQ(e.timeScale(), 0);
    EXPECT_EQ(m.score, 20);
    EXPECT_EQ(stored("Score"), 20) << "banked when earned, kept after the game over";
  }
}

TEST_F(MatchTest, NoGameOverWhileTheTutorialShows) {
  // Level 0 with no TutorialWatched in the store is the case that shows the tutorial.
  store("SelectedLevel", 0);
  SPGameManager& m = start();
  ASSERT_TRUE(on(m.Tutorial));
  // The refused call must leave no trace: no menu, no failure counted and time still running. The
  // same call after the tutorial is skipped then counts as the first failure.
  m.GameOver();
  EXPECT_FALSE(on(m.GameOverMenu));
  EXPECT_EQ(stored("FailedTimes"), 0);
  EXPECT_EQ(e.timeScale(), 1);

  m.SkipTurorial();
  EXPECT_EQ(stored("TutorialWatched"), 1);
  EXPECT_FALSE(on(m.Tutorial));
  m.GameOver();
  EXPECT_TRUE(on(m.GameOverMenu));
  EXPECT_EQ(stored("FailedTimes"), 1);
}

TEST_F(MatchTest, TimedStartShowsOneRandomOpponentKiteAndBothPlayers) {
  store("GameMode", 1);
  e.store().setString("PlayerName", "Asha");
  e.store().setString("OpName", "Kabir");
  store("PlayerAvatar", 2);
  store("OpImgNmbr", 1);
  for (uint32_t seed : {1u, 7u, 99u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    e.random().seed(seed);
    // A second generator with the same seed foretells the pick. This holds only while the kite is
    // the first thing the match draws from the engine's generator after seeding; another draw
    // ahead of it would shift the result.
    eng::Random expect(seed);
    int pick = expect.range(0, options.enemyKites);
    SPGameManager& m = start();
    for (size_t i = 0; i < m.EnemyKites.size(); ++i)
      EXPECT_EQ(on(m.EnemyKites[i]), static_cast<int>(i) == pick) << i;
    EXPECT_TRUE(on(m.OnlineScorePanel));
    EXPECT_TRUE(on(m.ChatButton));
    EXPECT_FALSE(on(m.OfflineScorePanel));
    EXPECT_FALSE(on(m.Tutorial));
    // The stored numbers index AvatarSprite, so 2 gives "a2" and 1 gives "a1".
    EXPECT_EQ(m.PlayerAvatarImg->picture.name, "a2");
    EXPECT_EQ(m.OpponentAvatatImg->picture.name, "a1");
    // The player's line shows TargetEnemy and the opponent's shows OpScore. Different values
    // reveal a swap.
    m.TargetEnemy = 3;
    m.OpScore = 1;
    frames(1);
    EXPECT_EQ(m.PlayerNameText->text, "Asha: 3");
    EXPECT_EQ(m.OpNameText->text, "Kabir: 1");
  }
}

TEST_F(MatchTest, PausingFreezesTheTimedClockAndTheResultStaysUpAtZero) {
  store("GameMode", 1);
  SPGameManager& m = start();
  // With the frame inside start() this makes 30 frames of 1/60 s, so 119.5 of the 120 seconds are
  // left and the text reads 01:59.
  frames(29);  // half a second of play
  EXPECT_EQ(m.timeText->text, "01:59");
  float left = m.timeToDisplay();

  m.PausePress();
  EXPECT_TRUE(on(m.PauseMenu));
  // Ten seconds of frames. A clock that ignored the pause would have dropped to about 109.5 and
  // show 01:49.
  frames(600);
  EXPECT_FLOAT_EQ(m.timeToDisplay(), left);
  EXPECT_EQ(m.timeText->text, "01:59");

  m.ResumePress();
  EXPECT_FALSE(on(m.PauseMenu));
  EXPECT_EQ(e.timeScale(), 1);
  // 119 seconds of play leave about half a second. The text is already 00:00 by rounding down, but
  // the match is not over, so the win panel has to stay hidden.
  frames(60 * 119);
  EXPECT_EQ(m.timeText->text, "00:00");
  EXPECT_FALSE(on(m.OnlineWinPanel));
  frames(60);
  EXPECT_TRUE(on(m.OnlineWinPanel));
  EXPECT_EQ(m.timeText->text, "00:00");  // keeps its last text
  EXPECT_EQ(e.timeScale(), 1);           // the kites keep flying
  // The clock has passed zero by now, and further frames must not take the panel down again.
  frames(30);
  EXPECT_TRUE(on(m.OnlineWinPanel));
}

TEST_F(MatchTest, DoubleCoinsLeavesTheCompletionMenuUpInLaterFrames) {
  options.withAds = true;
  store("TutorialWatched", 1);
  store("SelectedLevel", 1);
  SPGameManager& m = start();
  m.setScore(30);
  // Level 1 needs 2, so the next frame completes it and puts up the result panel.
  m.TargetEnemy = 2;
  frames(1);
  ASSERT_TRUE(on(m.PlayResultPanel));

  m.DoubleCoinsAd();  // asks for the video; nothing else changes
  EXPECT_EQ(m.score, 30);
  EXPECT_EQ(stored("Score"), 30);
  EXPECT_TRUE(on(m.PlayResultPanel));

  // The test calls this itself in place of the ad controller.
  m.DoubleCoins();  // the video closed with its reward
  auto* ads = e.findObjectOfType<AdsController>();
  EXPECT_TRUE(ads->bannerViewRectangle);
  EXPECT_TRUE(ads->bannerView);
  EXPECT_EQ(stored("Score"), 60) << "the extra is banked at once";
  // The count still meets the target in these frames, yet the result panel must not return over
  // the completion menu that took its place.
  frames(5);
  EXPECT_EQ(m.score, 60);
  EXPECT_EQ(m.scoreLabel->text, "60");
  EXPECT_EQ(m.GameCompltScoreLabel->text, "60");
  EXPECT_FALSE(on(m.PlayResultPanel));
  EXPECT_TRUE(on(m.GameCompleteMenu));
  EXPECT_EQ(stored("UnlockedLevel"), 0);  // level 1 was not the frontier
}

TEST_F(MatchTest, NextSetsTheFlagAndTheMenuStartsAfterTheFrame) {
  options.withAds = true;
  store("TutorialWatched", 1);
  store("SelectedLevel", 0);
  SPGameManager& m = start();
  m.TargetEnemy = 1;
  frames(1);
  // Puts the banners up first. Without this the check at the end that they are gone would pass
  // even if nothing removed them.
  m.DoubleCoins();
  auto* ads = e.findObjectOfType<AdsController>();
  ASSERT_TRUE(ads->bannerView);

  // Pressed during a frame, as a click is: the scene is still the match until it ends.
  int sceneRightAfterPress = -1;
  e.inputPump = [&](Engine& en) {
    manager()->NextPress();
    sceneRightAfterPress = en.sceneIndex();
    en.inputPump = {};
  };
  frames(1);
  EXPECT_EQ(sceneRightAfterPress, 1);
  EXPECT_EQ(e.sceneIndex(), 0);
  // The probe reads the store as the menu wakes, so 1 proves that the flag was written before the
  // new scene was built.
  EXPECT_EQ(MenuProbe::showLevelsMenuAtAwake, 1);
  EXPECT_EQ(stored("SelectedLevel"), 0);  // the menu's level list picks the next one
  EXPECT_FALSE(ads->bannerView);          // kept across the load, banners gone
  EXPECT_FALSE(ads->bannerViewRectangle);
}

TEST_F(MatchTest, RetryStartsTheSameLevelWithScoreZero) {
  store("TutorialWatched", 1);
  store("SelectedLevel", 3);
  SPGameManager& m = start();
  m.setScore(50);
  m.GameOver();
  m.RetryPress();
  frames(1);  // the load takes effect at the end of this frame
  EXPECT_EQ(e.sceneIndex(), 1);
  // The frame before this one ended with the load, and this one starts the new manager. The old
  // reference is of no use after the load, so the manager is looked up again.
  frames(1);
  SPGameManager& again = *manager();
  EXPECT_EQ(again.score, 0);
  EXPECT_EQ(again.level(), 3);
  EXPECT_FALSE(on(again.GameOverMenu));
  EXPECT_EQ(e.timeScale(), 1);
  // Level 3 needs 4, and the count starts again from 0.
  EXPECT_EQ(again.KiteLeftText->text, "0/4");
}

TEST_F(MatchTest, MenuFromThePauseMenuLeavesTheStoreAlone) {
  store("TutorialWatched", 1);
  store("SelectedLevel", 1);
  SPGameManager& m = start();
  m.PausePress();
  EXPECT_EQ(e.timeScale(), 0);
  // Pressed at time scale 0: the load must not depend on game time, or the player could not leave
  // from the pause menu.
  m.MenuPress();
  frames(1);
  EXPECT_EQ(e.sceneIndex(), 0);
  // The probe's own default, which shows that leaving by the menu button does not ask for the
  // level list as the next button does.
  EXPECT_EQ(MenuProbe::showLevelsMenuAtAwake, -1);  // never written
  EXPECT_EQ(stored("FailedTimes"), 0);
  EXPECT_EQ(stored("UnlockedLevel"), 0);
}

TEST_F(MatchTest, CameraToggleSwapsTheViewsAndChatBoxTogglesItsPanel) {
  SPGameManager& m = start();
  auto* cam = m.Cameras[0]->get<eng::Camera>();
  m.CameraToggle();
  // Only the component is switched for the first camera, while the other two are switched as whole
  // objects.
  EXPECT_FALSE(cam->enabled());
  EXPECT_TRUE(on(m.Cameras[1]));
  EXPECT_TRUE(on(m.Cameras[2]));
  m.CameraToggle();
  EXPECT_TRUE(cam->enabled());
  EXPECT_FALSE(on(m.Cameras[1]));
  EXPECT_FALSE(on(m.Cameras[2]));

  GameObject* picker = e.create("ChatBox");
  picker->setActive(false);
  m.chatBox(picker);
  EXPECT_TRUE(on(picker));
  m.chatBox(picker);
  EXPECT_FALSE(on(picker));
  m.chatBox(nullptr);  // a button bound to nothing does nothing
}

TEST_F(MatchTest, AdCallsAreSkippedWithoutAControllerAndFindANewOne) {
  // Ads are off by default, so with this the manager finds neither of the two services.
  options.withServices = false;
  store("TutorialWatched", 1);
  store("SelectedLevel", 1);
  SPGameManager& m = start();
  m.PausePress();  // no controller, no game service: the panels still work
  EXPECT_TRUE(on(m.PauseMenu));
  m.ResumePress();
  m.DoubleCoinsAd();
  m.GameOver();
  EXPECT_EQ(stored("FailedTimes"), 1);

  // A controller that turns up later is found; one that goes away is replaced.
  auto* first = &e.create("AdsController")->add<AdsController>();
  m.ShowRectangleBanner();
  EXPECT_TRUE(first->bannerViewRectangle);
  e.destroy(&first->gameObject());
  // Destruction is applied by a frame. Without this one the first controller would still be around
  // when the second is created and looked up.
  e.runFrame();
  auto* second = &e.create("AdsController")->add<AdsController>();
  m.ShowAdptiveBanner();
  EXPECT_TRUE(second->bannerView);
  m.DestroyAdaptiveBanner();
  EXPECT_FALSE(second->bannerView);
}

TEST_F(MatchTest, OneAdControllerSurvivesLoadsAndLaterCopiesGo) {
  options.withAds = true;
  start();
  auto* first = e.findObjectOfType<AdsController>();
  ASSERT_NE(first, nullptr);
  start();  // the reloaded scene brings its own copy
  // Gives the extra controller a frame in which to go.
  frames(1);
  auto all = e.findObjectsOfType<AdsController>(true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], first);
}

TEST_F(MatchTest, SavesOutsideTheScenesListsAreClampedLoggedAndKept) {
  // Numbers beyond a list take its last entry and negative ones its first: level 150 becomes level
  // 4, whose target is 5, and level -2 becomes level 0, whose target is 1.
  const struct {
    int mode;
    const char* key;
    int value;
    std::string expect;  // KiteLeftText, or the avatar picture
  } table[] = {
      {0, "SelectedLevel", 150, "0/5"}, {0, "SelectedLevel", -2, "0/1"},
      {1, "PlayerAvatar", 99, "a2"},    {1, "PlayerAvatar", -1, "a0"},
      {1, "OpImgNmbr", 3, "a2"},        {1, "OpImgNmbr", -7, "a0"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.key) + " = " + std::to_string(row.value));
    // Clears the bad value of the previous row, which could otherwise log a second error in this
    // one.
    e.store().deleteAll();
    store("TutorialWatched", 1);
    store("GameMode", row.mode);
    store(row.key, row.value);
    LogCapture log;
    SPGameManager& m = start();
    // Several frames, so that a complaint repeated in each update would break the count of exactly
    // one error below.
    frames(5);
    if (row.mode == 0) {
      EXPECT_EQ(m.KiteLeftText->text, row.expect);
    } else {
      eng::Image* img =
          std::string(row.key) == "PlayerAvatar" ? m.PlayerAvatarImg : m.OpponentAvatatImg;
      EXPECT_EQ(img->picture.name, row.expect);
    }
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(std::string("\"") + row.key + "\""), std::string::npos)
        << log.errors[0];
    EXPECT_NE(log.errors[0].find(std::to_string(row.value)), std::string::npos);
    EXPECT_EQ(stored(row.key), row.value);  // the player's save stays as it was
  }
}

TEST_F(MatchTest, AnUnknownMatchKindPlaysACareerLevel) {
  LogCapture log;
  store("GameMode", 5);
  store("SelectedLevel", 1);
  SPGameManager& m = start();
  EXPECT_TRUE(on(m.OfflineScorePanel));
  // The count that level 1 needs. Completing it shows that the match is played as a career level
  // and not merely drawn as one.
  m.TargetEnemy = 2;
  frames(1);
  EXPECT_TRUE(on(m.PlayResultPanel));
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("\"GameMode\" = 5"), std::string::npos);
  EXPECT_EQ(stored("GameMode"), 5);
}
