// The fight as the real play scene composes it: what it adds, and that its crash zones
// sit where a kite flown too low or too far crashes, through the physics world.
#include <gtest/gtest.h>

#include <string>

#include "match/BirdFly.h"
#include "match/CameraAspect.h"
#include "match/CutKiteFall.h"
#include "match/DestroyCutKite.h"
#include "match/EnemyRope.h"
#include "match/FollowTargetCamera.h"
#include "match/KiteFollow.h"
#include "match/PlayerHealth.h"
#include "match/PlayerRope.h"
#include "match/SPGameManager.h"
#include "match/WinResults.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "support/SceneDriver.h"

using namespace eng;

namespace {

class PlayFight : public ::testing::Test, public SceneDriver {
 protected:
  Engine e;
  PlayFight() : SceneDriver(e) {}
  void SetUp() override {
    log::setQuiet(true);
    kites::registerScenes(e);
    e.store().setInt("TutorialWatched", 1);
  }
  void TearDown() override { log::setQuiet(false); }
};

}  // namespace

TEST_F(PlayFight, TheSceneCarriesTheStringTheFightAndItsFollowers) {
  e.loadSceneNow(kites::kPlayScene);
  frames(2);
  GameObject* kite = obj("PlayerKite");
  ASSERT_NE(kite, nullptr);
  auto* rope = kite->get<PlayerRope>();
  auto* health = kite->get<PlayerHealth>();
  ASSERT_NE(rope, nullptr);
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(rope->GmScript, e.findObjectOfType<SPGameManager>());
  ASSERT_GE(rope->holders().size(), 1u);
  EXPECT_EQ(rope->holders()[0]->tag(), "Player");
  ASSERT_NE(rope->FirkiMat, nullptr);
  EXPECT_EQ(rope->FirkiMat->material(1)->texture.name, "thread_0");

  auto* cut = obj("Canvas/CutButton")->get<Button>();
  EXPECT_FALSE(cut->visible());
  EXPECT_EQ(cut->hotkey, "space");
  auto* bar = obj("Canvas/healthSlider")->get<Slider>();
  EXPECT_EQ(bar, health->healthSlider);
  EXPECT_EQ(bar->value(), static_cast<float>(health->randHealth));
  EXPECT_FALSE(obj("Canvas/KiteCollectedPanel")->activeSelf());
  EXPECT_EQ(rope->MoveButtons.size(), 3u);

  for (int i = 0; i < 8; ++i)
    EXPECT_NE(obj("Canvas/ChatBox/showImoji(" + std::to_string(i) + ")")->get<Button>(), nullptr);
  EXPECT_NE(obj("Canvas/OnlineWinPanel")->get<WinResults>(), nullptr);
  obj("Canvas/OnlineWinPanel/ReMatch");
  obj("Canvas/OnlineWinPanel/MainMenu");

  // Every opponent's cut leaves a falling kite that comes down on its planned path and
  // meets the string.
  for (auto* enemy : e.findObjectsOfType<EnemyRope>()) {
    SCOPED_TRACE(enemy->gameObject().name());
    GameObject* falling = e.instantiate(enemy->CuttedKitePrefab, {0, 30, 0}, identityQuat());
    ASSERT_NE(falling, nullptr);
    EXPECT_NE(falling->child(0)->get<SpriteRenderer>(), nullptr);
    EXPECT_NE(falling->get<DestroyCutKite>(), nullptr);
    EXPECT_NE(falling->get<CutKiteFall>(), nullptr);
    ASSERT_NE(falling->get<RigidBody>(), nullptr);
    EXPECT_FALSE(falling->get<RigidBody>()->useGravity);
    e.destroy(falling);
  }

  auto zones = e.findAllWithTag("Finish");
  EXPECT_EQ(zones.size(), 3u);
  for (GameObject* z : zones) {
    EXPECT_TRUE(z->get<BoxCollider>()->isTrigger);
    EXPECT_EQ(z->get<BoxCollider>()->attachedBody(), nullptr) << "static";
  }

  auto* manager = e.findObjectOfType<SPGameManager>();
  ASSERT_GE(manager->Cameras.size(), 3u);
  EXPECT_NE(manager->Cameras[0]->get<CameraAspect>(), nullptr);
  EXPECT_NE(manager->Cameras[0]->get<FollowTargetCamera>(), nullptr);
  EXPECT_NE(manager->Cameras[2]->get<KiteFollow>(), nullptr);
  auto birds = e.findObjectsOfType<BirdFly>();
  ASSERT_FALSE(birds.empty());
  EXPECT_EQ(birds[0]->gameObject().get<SpriteRenderer>()->picture.name, "bird");
}

TEST_F(PlayFight, AKiteLeftAloneDoesNotCrash) {
  e.loadSceneNow(kites::kPlayScene);
  frames(600);
  EXPECT_FALSE(obj("Canvas/GameOverMenu")->activeSelf());
  EXPECT_EQ(e.timeScale(), 1);
}

TEST_F(PlayFight, AKiteAmongTheRoofsOrOutAtTheSideCrashesAfterThreeSeconds) {
  // Moved by hand (the string follows the kite and stays clear of the other zones), with
  // the opponents grounded so that no string of theirs catches the player's.
  for (Vec3 where : {Vec3{-6, 5, 0}, Vec3{-34, 30, 0}, Vec3{34, 30, 0}}) {
    SCOPED_TRACE(where.x);
    e.loadSceneNow(kites::kPlayScene);
    for (auto* enemy : e.findObjectsOfType<EnemyRope>()) enemy->gameObject().setActive(false);
    frames(61);  // past the first second
    obj("PlayerKite")->transform().setPosition(where);
    frames(170);
    EXPECT_FALSE(obj("Canvas/GameOverMenu")->activeSelf());
    frames(20);
    EXPECT_TRUE(obj("Canvas/GameOverMenu")->activeSelf());
  }
}
