// A match as a player meets it in the real play scene: the climb from the start, the
// back key and retry with the coins they must not lose, and what a cut leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "match/DestroyCutKite.h"
#include "match/EnemyRope.h"
#include "match/HelicopterController.h"
#include "match/MatchSounds.h"
#include "match/PlayerRope.h"
#include "match/RopeLayout.h"
#include "match/SPGameManager.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/PlayWorldLayout.h"
#include "scenes/Scenes.h"
#include "support/SceneDriver.h"

using namespace eng;

namespace {

class PlayMatch : public ::testing::Test, public SceneDriver {
 protected:
  Engine e;
  PlayMatch() : SceneDriver(e) {}
  void SetUp() override {
    log::setQuiet(true);
    kites::registerScenes(e);
    e.store().setInt("TutorialWatched", 1);
  }
  void TearDown() override { log::setQuiet(false); }
  SPGameManager* manager() { return e.findObjectOfType<SPGameManager>(); }
  PlayerRope* rope() { return e.findObjectOfType<PlayerRope>(); }
  int plays(const char* clip) {
    auto* sounds = e.findObjectOfType<MatchSounds>();
    AudioSource* s = sounds ? sounds->source(clip) : nullptr;
    return s ? s->playCount() : -1;
  }
  // Shortest distance from any of an opponent's string segments to the player's string.
  float gapToPlayerString(const EnemyRope& enemy) {
    PlayerRope* r = rope();
    const Vec3 a = r->points[0]->transform().position();
    const Vec3 b = e.findWithTag("PlayerPoint")->transform().position();
    const Vec3 m = enemy.mainPoint()->transform().position();
    float best = 1e9f;
    for (GameObject* p : enemy.points)
      best = std::min(best, kites::segmentDistance(a, b, p->transform().position(), m));
    return best;
  }
};

}  // namespace

// Holding FLY from the first frame, as the tutorial says, climbs for seconds and keeps the
// kite in the sky, whatever the opponents do.
TEST_F(PlayMatch, HoldingFlyFromTheStartClimbsAndNeverCrashesInTenSeconds) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    e.random().seed(seed);
    e.loadSceneNow(kites::kPlayScene);
    GameObject* kite = obj("PlayerKite");
    const float startY = kite->transform().position().y;
    ASSERT_TRUE(button("Canvas/MoveCheck")->press());
    for (int frame = 1; frame <= 600; ++frame) {
      e.runFrame();
      const float y = kite->transform().position().y;
      if (frame == 180) {
        EXPECT_GT(y, startY + 4) << "climbing after 3 s";
      }
      ASSERT_FALSE(rope()->isInCollider()) << "in a crash zone at frame " << frame;
      ASSERT_GT(y, kites::world::kRoofTopMaxY + 4) << "at frame " << frame;
    }
    EXPECT_NE(obj("Canvas/GameOverMenu/Text")->get<Label>()->text, "Your kite crashed!");
  }
}

// The fight is string against string: an opponent's string brushing the player's kite
// does not shove it out of the plane it flies in.
TEST_F(PlayMatch, OpponentStringsNeverPushThePlayersKiteOutOfItsPlane) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    e.random().seed(seed);
    e.loadSceneNow(kites::kPlayScene);
    GameObject* kite = obj("PlayerKite");
    const float startZ = kite->transform().position().z;
    ASSERT_TRUE(button("Canvas/MoveCheck")->press());
    float worst = 0;
    for (int frame = 1; frame <= 900; ++frame) {
      e.runFrame();
      worst = std::max(worst, std::abs(kite->transform().position().z - startZ));
    }
    EXPECT_LT(worst, 0.5f);
  }
}

// The level is stored as won at once; the panel waits while the last kite falls. Then the
// back key leaves it as its menu button does, with the coins it showed already banked.
TEST_F(PlayMatch, BackOnAWonLevelsResultBanksTheCoins) {
  e.loadSceneNow(kites::kPlayScene);
  frames(2);
  backKey();
  EXPECT_TRUE(shown("Canvas/PauseMenu")) << "back pauses a match";
  EXPECT_EQ(e.timeScale(), 0);
  backKey();
  EXPECT_FALSE(shown("Canvas/PauseMenu")) << "and resumes it";
  EXPECT_EQ(e.timeScale(), 1);

  manager()->setScore(30);
  EXPECT_EQ(e.store().getInt("Score"), 30) << "banked when earned";
  manager()->GameComplete();
  frames(1);
  EXPECT_EQ(e.store().getInt("UnlockedLevel"), 1);
  EXPECT_FALSE(shown("Canvas/PlayResultPanel"));
  EXPECT_EQ(e.timeScale(), 1) << "the cut kite is still falling";
  frames(90);
  EXPECT_TRUE(shown("Canvas/PlayResultPanel"));
  EXPECT_EQ(e.timeScale(), 0);
  EXPECT_EQ(obj("Canvas/PlayResultPanel/GameCompltScoreLabel")->get<Label>()->text, "30");
  EXPECT_EQ(plays(MatchSounds::kWin), 1);

  backKey();
  EXPECT_FALSE(e.quitRequested());
  EXPECT_EQ(e.sceneIndex(), kites::kMenuScene);
  frames(1);
  EXPECT_EQ(e.store().getInt("Score"), 30) << "and not banked again by the menu";
}

TEST_F(PlayMatch, RetryAfterAWonLevelKeepsItsCoins) {
  e.store().setInt("Score", 5);
  e.loadSceneNow(kites::kPlayScene);
  frames(2);
  manager()->setScore(40);
  manager()->GameComplete();
  frames(100);
  ASSERT_TRUE(button("Canvas/PlayResultPanel/RetryPress")->click());
  frames(2);
  EXPECT_EQ(e.sceneIndex(), kites::kPlayScene);
  EXPECT_EQ(e.store().getInt("Score"), 45);
  EXPECT_EQ(manager()->score, 0);
  EXPECT_FALSE(shown("Canvas/PlayResultPanel"));
}

// A cut at the worst place, with the opponent kite right on the player's string: the
// falling kite starts clear of it (no catch for nothing), the fight is seen and heard,
// and 7 s later the opponent comes back away from the string.
TEST_F(PlayMatch, ACutKiteFallsClearAndReFliesAwayFromThePlayersString) {
  e.store().setInt("GameMode", 1);
  e.loadSceneNow(kites::kPlayScene);
  frames(61);
  EnemyRope* enemy = nullptr;
  for (EnemyRope* r : e.findObjectsOfType<EnemyRope>()) enemy = r;  // the one shown
  ASSERT_NE(enemy, nullptr);
  PlayerRope* r = rope();
  const Vec3 a = r->points[0]->transform().position();
  const Vec3 b = e.findWithTag("PlayerPoint")->transform().position();
  enemy->transform().setPosition((a + b) / 2.0f);
  r->onTriggerEnter(*enemy->holders[0]->child(0)->get<BoxCollider>());
  ASSERT_TRUE(r->isPeach);
  EXPECT_EQ(plays(MatchSounds::kLock), 1);
  EXPECT_TRUE(shown("Canvas/CuttingText"));
  EXPECT_TRUE(shown("Crossing Mark"));
  EXPECT_EQ(obj("Canvas/CutButton/TapsText")->get<Label>()->text, "6 of 6 left");

  for (int i = 0; i < 5; ++i) ASSERT_TRUE(button("Canvas/CutButton")->click());
  EXPECT_EQ(obj("Canvas/CutButton/TapsText")->get<Label>()->text, "1 of 6 left");
  EXPECT_EQ(plays(MatchSounds::kTap), 5);
  ASSERT_TRUE(button("Canvas/CutButton")->click());
  ASSERT_FALSE(r->isPeach);
  EXPECT_EQ(plays(MatchSounds::kCut), 1);
  EXPECT_EQ(plays(MatchSounds::kCoin), 1);
  EXPECT_FALSE(shown("Canvas/CuttingText"));
  EXPECT_FALSE(shown("Crossing Mark"));
  EXPECT_EQ(manager()->score, 10);
  EXPECT_EQ(e.store().getInt("Score"), 10) << "banked in the frame of the cut";
  EXPECT_EQ(dynamic_cast<HeadlessDevice&>(e.device()).vibrations, 2) << "on the lock and the cut";

  auto falling = e.findObjectsOfType<DestroyCutKite>();
  ASSERT_EQ(falling.size(), 1u);
  const Vec3 start = falling[0]->transform().position();
  EXPECT_GE(kites::segmentDistance(a, b, start, start), PlayerRope::kFallingClearance - 1e-3f);
  frames(120);
  EXPECT_FALSE(shown("Canvas/KiteCollectedPanel")) << "nobody caught it";
  EXPECT_EQ(manager()->score, 10);

  int waited = 120;
  while (!enemy->gameObject().activeSelf() && waited < 8 * 60) {
    e.runFrame();
    ++waited;
  }
  ASSERT_TRUE(enemy->gameObject().activeSelf());
  EXPECT_GE(waited, 7 * 60 - 1);
  EXPECT_GT(gapToPlayerString(*enemy), 2.0f) << "on its first frame back";
  for (int i = 0; i < 60; ++i) {
    e.runFrame();
    ASSERT_FALSE(r->isPeach) << "locked " << i << " frames after coming back";
  }
}
