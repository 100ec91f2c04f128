// Falling cut kites: caught on the player's string, or gone 7 s after the cut; their
// hanging strings.
#include <gtest/gtest.h>

#include "FightFixture.h"
#include "match/CaughtKiteRope.h"
#include "match/destroyClone.h"

using namespace fight_test;

namespace {

// Cuts opponent 0 and returns the falling kite it left.
GameObject* cutOne(Fight& f) {
  // Warm-up comes first, then the entangling, then the cut. A helper that returns a value can't
  // use ASSERT, so a failed count still returns nullptr or the first kite, and the caller has to
  // cope with null.
  f.warmUp();
  f.entangle();
  f.cut();
  auto falling = f.fallingKites();
  EXPECT_EQ(falling.size(), 1u);
  return falling.empty() ? nullptr : falling[0];
}

// Dereferences without checks, so the player's rope must already have built its first holder and
// segment.
BoxCollider& playerString(Fight& f) { return *f.rope->holders()[0]->child(0)->get<BoxCollider>(); }

}  // namespace

TEST(DestroyCutKite, ACatchBeforeSevenSecondsCountsAfterwardsTheKiteIsGone) {
  // The counts assume 60 frames per second of game time: 414 / 60 = 6.9 s and 420 / 60 = 7 s.
  for (int frame : {414, 419, 420}) {  // 6.9 s, just before 7 s, 7 s
    SCOPED_TRACE(frame);
    Fight f;
    GameObject* falling = cutOne(f);
    ASSERT_NE(falling, nullptr);
    // The Ref turns false once the object is destroyed, where the raw pointer would dangle.
    Ref<GameObject> alive(falling);
    f.rope->CaughtKiteNumbers = 2;
    f.frames(frame);
    // Only the 420-frame round may find the kite gone; the two shorter ones go on to the catch.
    if (!alive) {
      EXPECT_EQ(frame, 420);
      continue;
    }
    EXPECT_LT(frame, 420);
    ASSERT_TRUE(alive);
    // Calls the handler directly, so the catch does not depend on where the physics has carried
    // the kite.
    alive->get<DestroyCutKite>()->onTriggerEnter(playerString(f));
    EXPECT_TRUE(alive->get<DestroyCutKite>()->isCatch());
    // The cut paid 10 and the catch 20 with CaughtKiteNumbers at 2; with it at 1, the tests below
    // see a catch pay 10.
    EXPECT_EQ(f.manager->score, 10 + 20);
    EXPECT_TRUE(f.showing(f.collected));
    f.frames(1);
    EXPECT_FALSE(alive) << "caught kites go at once";
  }
  // Not caught, the kite goes exactly 7 s after the cut.
  Fight f;
  Ref<GameObject> alive(cutOne(f));
  f.frames(419);
  EXPECT_TRUE(alive);
  f.frames(1);
  EXPECT_FALSE(alive);
}

TEST(DestroyCutKite, OtherContactsOnlyLeaveALogLine) {
  LogCapture log;
  Fight f;
  Ref<GameObject> alive(cutOne(f));
  f.rope->CaughtKiteNumbers = 1;
  GameObject* roof = f.e.create("Roof");
  auto* dck = alive->get<DestroyCutKite>();
  dck->onTriggerEnter(roof->add<BoxCollider>());
  // Touching another opponent's string is no catch either.
  dck->onTriggerEnter(*f.opponents[1].segment());
  f.frames(1);
  EXPECT_TRUE(alive);
  EXPECT_FALSE(dck->isCatch());
  EXPECT_EQ(f.manager->score, 10);
  EXPECT_TRUE(log.hasInfo("triggerRoof"));
  EXPECT_TRUE(log.hasInfo("triggerGameObject"));
  // With the frame already run this makes 419, one short of 7 s, so the earlier contacts neither
  // shortened nor restarted the timer.
  f.frames(418);
  EXPECT_TRUE(alive);
  f.frames(1);
  EXPECT_FALSE(alive) << "still gone 7 s after the cut";
}

TEST(DestroyCutKite, TwoTouchesInOneStepAreOneCatch) {
  Fight f;
  Ref<GameObject> alive(cutOne(f));
  f.rope->CaughtKiteNumbers = 1;
  auto* dck = alive->get<DestroyCutKite>();
  dck->onTriggerEnter(playerString(f));
  // Set again so that a second catch would have something to pay. No frame runs between the
  // touches, so the kite is still there for both; counting twice would give 30 instead of 20.
  f.rope->CaughtKiteNumbers = 1;
  dck->onTriggerEnter(playerString(f));
  EXPECT_EQ(f.manager->score, 20);
}

TEST(DestroyCutKite, PausingStopsItsTimer) {
  Fight f;
  Ref<GameObject> alive(cutOne(f));
  f.frames(200);
  f.e.setTimeScale(0);
  f.frames(1000);
  EXPECT_TRUE(alive);
  f.e.setTimeScale(1);
  // 200 + 219 = 419 frames of running time; the 1000 paused ones add nothing, and the next frame
  // is the 420th.
  f.frames(219);
  EXPECT_TRUE(alive);
  f.frames(1);
  EXPECT_FALSE(alive);
}

// Through the physics world: a falling kite with a body and a trigger box falls onto
// the top of the player's string and is caught there.
TEST(DestroyCutKite, FallsUnderGravityOntoTheStringAndIsCaught) {
  Fight f;
  f.rope->CaughtKiteNumbers = 1;
  f.warmUp();
  GameObject* kite = f.e.create("Falling Kite");
  kite->transform().setPosition({0, 16, 0});  // the string ends 5 below, at the kite point
  kite->add<RigidBody>().drag = 1;
  kite->add<BoxCollider>().isTrigger = true;
  kite->add<DestroyCutKite>();
  Ref<GameObject> alive(kite);
  const float y0 = kite->transform().position().y;
  f.frames(10);
  ASSERT_TRUE(alive);
  EXPECT_LT(kite->transform().position().y, y0);
  // At most 10 + 120 = 130 frames pass, far below the 420 of the timer, so only a catch can
  // explain the kite's going.
  for (int i = 0; i < 120 && alive; ++i) f.frames(1);
  EXPECT_FALSE(alive);
  // No opponent was cut here, so the whole 10 comes from the catch.
  EXPECT_EQ(f.manager->score, 10);
}

TEST(DestroyClone, GoesSevenSecondsOfGameTimeAfterItBecameActive) {
  Engine e;
  e.addScene("s", [](Engine&) {});
  e.loadSceneNow(0);
  e.runFrame();
  GameObject* o = e.create("Clone");
  o->add<destroyClone>();
  Ref<GameObject> alive(o);
  e.runFrame();
  e.setTimeScale(0);
  for (int i = 0; i < 100; ++i) e.runFrame();
  e.setTimeScale(1);
  // The frame before the pause counts too: 1 + 418 = 419, and the clone goes on the 420th.
  for (int i = 0; i < 418; ++i) e.runFrame();
  EXPECT_TRUE(alive);
  e.runFrame();
  EXPECT_FALSE(alive);
}

TEST(CaughtKiteRope, BuildsUntaggedTriggerSegmentsAndLaysThemOut) {
  Engine e;
  CaughtKiteRope* rope = nullptr;
  GameObject *kite = nullptr, *top = nullptr;
  std::vector<GameObject*> points;
  auto material = makeMaterial("thread", Color{});
  e.addScene("s", [&](Engine& en) {
    kite = en.create("Falling Kite");
    kite->transform().setPosition({2, 10, 1});
    kite->add<RigidBody>();
    top = en.create("Bridle", kite);
    for (int i = 0; i < 2; ++i) {
      GameObject* p = en.create("Tail " + std::to_string(i), kite);
      p->transform().setLocalPosition({0.5f * i, -3.0f - i, 0});
      points.push_back(p);
    }
    rope = &kite->add<CaughtKiteRope>();
    rope->lineMat = material;
    rope->mainPoint = top;
    rope->points = points;
  });
  e.loadSceneNow(0);
  // No frame has run yet: the holders are built during the scene load, from the fields set in the
  // builder above.
  ASSERT_EQ(rope->holders.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    GameObject* holder = rope->holders[i].get();
    EXPECT_EQ(holder->name(), "CaughtKiteRope #" + std::to_string(i));
    EXPECT_EQ(holder->tag(), "Untagged");
    EXPECT_EQ(holder->parent(), kite);
    GameObject* segment = holder->child(0);
    EXPECT_EQ(segment->tag(), "Untagged");
    auto* r = segment->get<MeshRenderer>();
    EXPECT_EQ(r->material(), material.get());
    // Unlike an opponent's string, which is solid, tagged "Enemy" and without shadows, these
    // segments are untagged triggers that cast and receive them.
    EXPECT_TRUE(r->castShadows);
    EXPECT_TRUE(r->receiveShadows);
    ASSERT_NE(segment->get<BoxCollider>(), nullptr);
    EXPECT_TRUE(segment->get<BoxCollider>()->isTrigger);
  }
  EXPECT_EQ(rope->index, 2);
  // The points and the bridle are children of a kite with a body, so the segments must follow
  // wherever it has moved by the last frame.
  for (int frame = 0; frame < 30; ++frame) e.runFrame();
  for (int i = 0; i < 2; ++i) {
    const Transform& t = rope->holders[i]->child(0)->transform();
    const Vec3 p = points[i]->transform().position(), m = top->transform().position();
    // The segment is one unit long in its own space: y = -0.5 must land on the tail point and y =
    // 0.5 on mainPoint.
    EXPECT_NEAR(glm::length(t.transformPoint({0, -0.5f, 0}) - p), 0, 1e-3f);
    EXPECT_NEAR(glm::length(t.transformPoint({0, 0.5f, 0}) - m), 0, 1e-3f);
  }
}
