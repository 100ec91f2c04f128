/*
 * Builds the play scene's interface and world without the fight and checks two things: that the
 * parts are wired to each other, and that the opponents really fly where the fight needs them. The
 * builders fill one shared set of parts, and the tests compare the components' own references with
 * it. The flight tests then run the engine frame by frame and measure kites and strings against
 * the walls, the roofs and the player's roof anchor. Random numbers are seeded before the scene is
 * built, so a run can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "match/EnemyRope.h"
#include "match/HelicopterController.h"
#include "match/KiteTextures.h"
#include "match/KitesSpawner.h"
#include "match/OpponentKiteController.h"
#include "match/RandomKites.h"
#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayWorldLayout.h"

using namespace eng;

namespace {

// The interface and the world of the play scene, without the fight.
struct World {
  Engine e;
  kites::PlaySceneParts parts;
  HelicopterController* heli = nullptr;

  // The seed and the tutorial key have to be set before the load, because the scene is built
  // during it. The scene's builder keeps a pointer to this World, so the object must stay where it
  // is while its engine is in use.
  explicit World(uint32_t seed = 1) {
    e.random().seed(seed);
    e.store().setInt("TutorialWatched", 1);
    e.addScene("play", [this](Engine& en) {
      kites::buildPlayHud(en, parts);
      kites::buildPlayWorld(en, parts);
    });
    e.loadSceneNow(0);
    // Valid only after the load, since the builder fills parts.playerKite while the scene is being
    // made.
    heli = parts.playerKite->get<HelicopterController>();
  }
};

}  // namespace

TEST(PlayWorld, PlayerKiteIsComposedAndWiredToTheHoldButtons) {
  World w;
  GameObject* kite = w.parts.playerKite;
  ASSERT_NE(w.heli, nullptr);
  auto* body = kite->get<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->useGravity);
  EXPECT_EQ(w.heli->HelicopterModel, body);
  ASSERT_NE(kite->get<BoxCollider>(), nullptr);
  EXPECT_FALSE(kite->get<BoxCollider>()->isTrigger);
  EXPECT_NE(kite->get<Animator>(), nullptr);

  GameObject* picture = kite->child(0);
  ASSERT_NE(picture->get<SpriteRenderer>(), nullptr);
  ASSERT_NE(picture->get<KiteTextures>(), nullptr);
  EXPECT_TRUE(picture->get<KiteTextures>()->isPlayerTex);
  EXPECT_EQ(picture->get<SpriteRenderer>()->picture.name, "kite_0");

  GameObject* point = w.e.findWithTag("PlayerPoint");
  ASSERT_NE(point, nullptr);
  // The tag and the controller's field must lead to one and the same object, because the string's
  // upper end is also looked up by this tag.
  EXPECT_EQ(&point->transform(), w.heli->KitePoint);
  EXPECT_EQ(point->parent(), kite);
  EXPECT_NE(w.heli->RotationPointRight, nullptr);
  EXPECT_NE(w.heli->RotationPoinLeft, nullptr);
  EXPECT_GE(w.heli->RopePoint->position().y, kites::world::kRoofTopMinY);
  // The kite turns over slowly enough to watch and time a fly by.
  EXPECT_GT(w.heli->MinTurnForce, 0);
  EXPECT_LE(w.heli->MaxTurnForce, 120);
  EXPECT_EQ(w.heli->DistanceText, w.parts.distanceText);
  EXPECT_EQ(w.heli->GmScript, w.parts.manager);
  EXPECT_EQ(w.heli->airEffect, w.parts.airEffect);

  // Joins a button to the controller query that must follow it; the query is a pointer to a const
  // member function and is called with ->* in the loop.
  struct Hold {
    eng::Button* button;
    bool (HelicopterController::*flag)() const;
  };
  const Hold holds[] = {{w.parts.moveButton, &HelicopterController::isMove},
                        {w.parts.dheelButton, &HelicopterController::isDheel},
                        {w.parts.kheenchButton, &HelicopterController::isKheench}};
  for (const auto& h : holds) {
    ASSERT_NE(h.button, nullptr);
    SCOPED_TRACE(h.button->gameObject().name());
    // No frame runs between the press and the check, so the button has to set the flag directly
    // from its press and clear it directly from its release.
    ASSERT_TRUE(h.button->press());
    EXPECT_TRUE((w.heli->*h.flag)());
    ASSERT_TRUE(h.button->release());
    EXPECT_FALSE((w.heli->*h.flag)());
  }
}

TEST(PlayWorld, CamerasWallsAndTheManagersLists) {
  World w;
  ASSERT_EQ(w.parts.cameras.size(), 3u);
  ASSERT_NE(w.parts.cameras[0]->get<Camera>(), nullptr);
  EXPECT_TRUE(w.parts.cameras[0]->activeInHierarchy());
  // activeSelf looks at the camera's own switch, so these two are off by themselves and not merely
  // hidden by a parent.
  EXPECT_FALSE(w.parts.cameras[1]->activeSelf());
  EXPECT_FALSE(w.parts.cameras[2]->activeSelf());
  EXPECT_EQ(w.parts.manager->Cameras, w.parts.cameras);
  EXPECT_EQ(w.parts.manager->EnemyKites, w.parts.enemyKites);

  // A wall is solid, fixed and unseen: a collider that is no trigger, no rigid body on it or above
  // it that could move it, and no mesh to draw.
  const auto walls = w.e.findAllWithTag("Wall");
  EXPECT_GE(walls.size(), 4u);
  for (GameObject* wall : walls) {
    SCOPED_TRACE(wall->name());
    ASSERT_NE(wall->get<BoxCollider>(), nullptr);
    EXPECT_FALSE(wall->get<BoxCollider>()->isTrigger);
    EXPECT_EQ(wall->getInParent<RigidBody>(), nullptr);
    EXPECT_EQ(wall->get<MeshRenderer>(), nullptr);
  }
}

TEST(PlayWorld, OpponentsFlyTheirOwnBandsOnStringsFromTheirOwnRoofs) {
  World w;
  ASSERT_GE(w.parts.enemyKites.size(), 4u);
  // Sets drop duplicates. If each one ends up as large as the list of kites, no two opponents
  // share a roof anchor, a height or a pace.
  std::set<const Transform*> anchors;
  std::set<float> heights, paces;
  for (GameObject* kite : w.parts.enemyKites) {
    SCOPED_TRACE(kite->name());
    ASSERT_NE(kite->get<RigidBody>(), nullptr);
    EXPECT_FALSE(kite->get<RigidBody>()->useGravity);
    EXPECT_NE(kite->get<Animator>(), nullptr);
    EXPECT_NE(kite->child(0)->get<SpriteRenderer>(), nullptr);
    EXPECT_NE(kite->child(0)->get<RandomKites>(), nullptr);
    auto* flight = kite->get<OpponentKiteController>();
    ASSERT_NE(flight, nullptr);
    // The sum of a band's ends is twice its middle, so it stands for the height. Bands of 10 to 20
    // and 12 to 18 both give 30 and would count as the same.
    heights.insert(flight->yMinMax.x + flight->yMinMax.y);
    paces.insert(flight->turnSpeed);
    auto* rope = kite->get<EnemyRope>();
    ASSERT_NE(rope, nullptr);
    EXPECT_GE(rope->points.size(), 10u);
    EXPECT_EQ(rope->holders.size(), rope->points.size());
    anchors.insert(rope->RopePoint);
    auto* spawner = rope->RopePoint->gameObject().get<KitesSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->KiteToSpawn.get(), kite);
    // Makes one falling kite to prove that the prefab can be instantiated and has a picture, then
    // removes it so that it takes no part in the flight below.
    GameObject* falling = w.e.instantiate(rope->CuttedKitePrefab, {}, identityQuat());
    ASSERT_NE(falling, nullptr);
    EXPECT_NE(falling->child(0)->get<SpriteRenderer>(), nullptr);
    w.e.destroy(falling);
  }
  EXPECT_EQ(anchors.size(), w.parts.enemyKites.size());
  EXPECT_EQ(heights.size(), w.parts.enemyKites.size());
  EXPECT_EQ(paces.size(), w.parts.enemyKites.size());

  // A minute of flight: each stays in its band and well inside the walls (its string is
  // part of its body and must never meet a wall).
  for (int frame = 0; frame < 60 * 60; ++frame) {
    w.e.runFrame();
    // Positions are checked on every 30th frame, twice a second, which gives 120 checks in the
    // minute.
    if (frame % 30 != 0) continue;
    for (GameObject* kite : w.parts.enemyKites) {
      const Vec3 p = kite->transform().position();
      const Vec2 band = kite->get<OpponentKiteController>()->yMinMax;
      ASSERT_GE(p.y, band.x - 0.5f) << kite->name() << " at frame " << frame;
      ASSERT_LE(p.y, band.y + 0.5f) << kite->name() << " at frame " << frame;
      ASSERT_GT(p.x, kites::world::kWallLeftX + 3) << kite->name();
      ASSERT_LT(p.x, kites::world::kWallRightX - 3) << kite->name();
      ASSERT_GT(p.z, kites::world::kWallFrontZ + 3) << kite->name();
      ASSERT_LT(p.z, kites::world::kWallBackZ - 3) << kite->name();
    }
  }
}

// Every opponent comes to fight: within its first 15 s its string crosses the plane the
// player's string flies in (z = 0) above the roofs and within a short let-out of the
// string the kite starts on.
TEST(PlayWorld, EveryOpponentComesWithinReachOfThePlayersStringInFifteenSeconds) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    World w(seed);
    const Vec3 anchor = w.heli->RopePoint->position();
    // Starts far beyond the limit, so an opponent whose string never crosses the plane fails the
    // final check.
    std::vector<float> closest(w.parts.enemyKites.size(), 1e9f);
    for (int frame = 0; frame < 15 * 60; ++frame) {
      w.e.runFrame();
      for (size_t i = 0; i < w.parts.enemyKites.size(); ++i) {
        auto* rope = w.parts.enemyKites[i]->get<EnemyRope>();
        const Vec3 k = rope->points[0]->transform().position();
        const Vec3 m = rope->mainPoint()->transform().position();
        // The string crosses z = 0 only with its roof end in front and its kite end behind. This
        // also keeps the divisor below above zero.
        if (k.z <= 0 || m.z >= 0) continue;
        // Finds the crossing by its share of the way along the string. With k.z = 6 and m.z = -3
        // the share is 6 / 9, two thirds of the way from the roof to the kite.
        const Vec3 cross = k + (m - k) * (k.z / (k.z - m.z));
        if (cross.y < kites::world::kRoofTopMaxY + 2) continue;
        // Vec2 drops z, so the distance is measured within the player's plane, from the player's
        // roof anchor to the crossing.
        closest[i] = std::min(closest[i], glm::length(Vec2(cross.x, cross.y) - Vec2(anchor)));
      }
    }
    for (size_t i = 0; i < closest.size(); ++i)
      EXPECT_LE(closest[i], kites::world::kStartLength + 10) << w.parts.enemyKites[i]->name();
  }
}
