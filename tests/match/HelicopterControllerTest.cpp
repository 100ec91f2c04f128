/*
 * Checks how the kite controller turns button flags, rope state and string length into movement. A
 * typical case builds a KiteRig, which composes and loads a small scene, sets flags through the
 * controller's calls or the rig's rope, runs one frame and compares the pose with one worked out
 * by hand. Positions are compared with a move along or about the anchor, rotations with the result
 * of swayed. The starting pose has to be read before the frame runs. The last three cases call the
 * controller directly and run no rig frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "match/HelicopterController.h"
#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Widgets.h"

using namespace eng;

namespace {

// The expected values assume that one runFrame advances the game by this much, so a speed of 6
// gives 0.1 units a frame and 30 gives 0.5.
constexpr float kDt = 1.0f / 60.0f;

// A kite facing the flyer with its string end at its centre, the anchor at the origin
// and the two pivots on its right axis, so that a sway turns it without moving it.
struct KiteRig {
  Engine e;
  GameObject* kite = nullptr;
  GameObject* anchor = nullptr;
  GameObject* point = nullptr;
  GameObject* label = nullptr;
  HelicopterController* heli = nullptr;
  // RopeScript returns this member at the time of the call, so a test can change it after the
  // scene has loaded and the next frame sees the change.
  RopeState rope;

  explicit KiteRig(Vec3 kitePos, std::function<void(HelicopterController&)> configure = {}) {
    e.addScene("flight", [&](Engine& en) {
      anchor = en.create("Anchor");
      kite = en.create("Kite");
      kite->transform().setPosition(kitePos);
      kite->transform().setRotation(lookRotation(-kForward, kUp));
      point = en.create("Kite Point", kite);
      GameObject* right = en.create("Right", kite);
      right->transform().setLocalPosition({1, 0, 0});
      GameObject* left = en.create("Left", kite);
      left->transform().setLocalPosition({-1, 0, 0});
      label = en.create("Distance");
      heli = &kite->add<HelicopterController>();
      heli->RopePoint = &anchor->transform();
      heli->KitePoint = &point->transform();
      heli->RotationPointRight = &right->transform();
      heli->RotationPoinLeft = &left->transform();
      heli->DistanceText = &label->add<Label>();
      heli->speed = 30;
      heli->dheelSpeed = 6;
      heli->minRopeDistance = 5;
      heli->MaxRopeDistance = 20;
      heli->MinTurnForce = 300;
      heli->MaxTurnForce = 350;
      // At 330 degrees per second one frame of sway is 5.5 degrees.
      heli->randomTurnForce = 330;
      // The lambda keeps a pointer to this rig, so a rig must stay where it was built and not be
      // copied or moved.
      heli->RopeScript = [this] { return rope; };
      // Runs after the defaults are set, so a case overrides just the fields it cares about.
      if (configure) configure(*heli);
    });
    // The scene lambda runs during this load, which is why the object pointers are filled in by
    // the time the constructor returns.
    e.loadSceneNow(0);
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) e.runFrame();
  }
  Vec3 pos() const { return kite->transform().position(); }
  Quat rot() const { return kite->transform().rotation(); }
};

// A quaternion and its negation are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between the two, so the limit lets through a difference of about
// 0.16 degrees.
bool sameTurn(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The pose after one sway of `rate` degrees per second to the given side, about a pivot
// on the kite's right axis.
Quat swayed(Quat q, float rate, bool right, int times = 1) {
  for (int i = 0; i < times; ++i) {
    Vec3 axis = q * kRight * (right ? 1.0f : -1.0f);
    // The axis is in world space, so the turn is multiplied on the left. Turning about its own
    // right axis leaves that axis unchanged, so the sways add up: two at 330 make 11 degrees.
    q = angleAxis(rate * kDt, axis) * q;
  }
  return q;
}

}  // namespace

TEST(HelicopterController, PlanarStringLengthIgnoresDepth) {
  // 50 units deep but 5 units of planar string: under the longest length, so loosening
  // still lets string out.
  KiteRig rig({3, 4, 50}, [](HelicopterController& h) { h.MaxRopeDistance = 6; });
  EXPECT_FLOAT_EQ(rig.heli->planarStringLength(), 5);
  const Vec3 before = rig.pos();
  rig.heli->Dheel(true);
  rig.tick();
  // Still 5 after the frame, although the kite has moved out: range holds the length measured
  // before the move.
  EXPECT_FLOAT_EQ(rig.heli->range(), 5);
  // The move follows the full line from the anchor, depth included, so it is the three-dimensional
  // distance that grows by 0.1.
  EXPECT_NEAR(glm::length(rig.pos()) - glm::length(before), 6 * kDt, 1e-4f);
}

TEST(HelicopterController, LooseningAtOrBeyondTheLongestLengthOnlySways) {
  // 20 is exactly the longest length and 23 is past it; the second case also shows that a kite too
  // far out is not drawn back.
  for (float length : {20.0f, 23.0f}) {
    SCOPED_TRACE(length);
    KiteRig rig({length, 0, 0});
    const Quat before = rig.rot();
    rig.heli->Dheel(true);
    rig.tick();
    expectNear(rig.pos(), {length, 0, 0});
    EXPECT_TRUE(sameTurn(rig.rot(), swayed(before, 330, true)));
    // Eased from the kite's own unit scale toward 0.5 by speed x dt = 0.5.
    expectNear(rig.point->transform().localScale(), Vec3(0.75f));
  }
  // Just under the limit a full step is still let out, 19.9 + 0.1 = 20.
  KiteRig below({19.9f, 0, 0});
  below.heli->Dheel(true);
  below.tick();
  EXPECT_NEAR(below.pos().x, 19.9f + 6 * kDt, 1e-4f);
}

TEST(HelicopterController, PullingAtTheShortestLengthSwaysAndJustAboveComesInAndClimbs) {
  // Exactly at the shortest length the pull is refused and the kite sways instead.
  KiteRig at({5, 0, 0});
  const Quat atStart = at.rot();
  at.heli->Kheench(true);
  at.tick();
  expectNear(at.pos(), {5, 0, 0});
  EXPECT_TRUE(sameTurn(at.rot(), swayed(atStart, 330, true)));

  // The limit is compared with the length before the pull, so a kite at 5.001 takes the whole 0.5
  // step and ends at 4.501, below the shortest length of 5.
  KiteRig above({5.001f, 0, 0});
  above.heli->Kheench(true);
  above.tick();
  // In by speed x dt, then a climb of speed x dt degrees about the anchor (counter-
  // clockwise seen from the flyer, as the kite faces the flyer).
  const float r = 5.001f - 30 * kDt;
  const float a = 30 * kDt * kDeg2Rad;
  expectNear(above.pos(), {r * std::cos(a), r * std::sin(a), 0});
  // Halfway from 1 toward 0.3 on x gives 0.65, and halfway toward 0.5 on y and z gives 0.75.
  expectNear(above.point->transform().localScale(), {0.65f, 0.75f, 0.75f});
}

TEST(HelicopterController, APullLongerThanTheDistanceLeftLandsOnTheAnchor) {
  // 1.5 units from the anchor, 2 units of pull per step, shortest length 1.
  KiteRig rig({0.9f, 1.2f, 0}, [](HelicopterController& h) {
    h.speed = 120;
    h.minRopeDistance = 1;
  });
  rig.anchor->transform().setPosition({0, 0, 0});
  rig.heli->Kheench(true);
  rig.tick();
  // Compared exactly: the pull stops at the anchor instead of passing it by 0.5, and the climb
  // about the anchor cannot move a kite that is already on it.
  EXPECT_EQ(rig.pos(), Vec3(0, 0, 0));
}

TEST(HelicopterController, IdleRules) {
  struct Case {
    const char* name;
    float x;
    bool start;
    Vec3 pos;
    // Number of sways applied within a single frame; two of them turn the kite by 11 degrees.
    int sways;
  };
  const Case cases[] = {
      {"idle sways in place", 10, false, {10, 0, 0}, 1},
      {"below the shortest: out and a second sway", 4, false, {4 + 6 * kDt, 0, 0}, 2},
      {"first second of the match: still", 4, true, {4, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KiteRig rig({c.x, 0, 0});
    // Set before the first frame, so the start rule already applies when the controller moves the
    // kite.
    rig.rope.isStart = c.start;
    const Quat before = rig.rot();
    rig.tick();
    expectNear(rig.pos(), c.pos);
    EXPECT_TRUE(sameTurn(rig.rot(), swayed(before, 330, true, c.sways)));
  }
}

TEST(HelicopterController, SwaySideRuleAt325) {
  for (float rate : {325.0f, 325.001f}) {
    SCOPED_TRACE(rate);
    // With equal bounds the random draw has only one possible result, which makes the side
    // predictable.
    KiteRig rig({10, 0, 0}, [rate](HelicopterController& h) {
      h.MinTurnForce = rate;
      h.MaxTurnForce = rate;
    });
    // A press and a release draw a new turn rate and choose the side from it. The rig starts with
    // 330, so finding the case's rate afterwards proves that the draw took place.
    rig.heli->MoveCheck(true);
    rig.heli->MoveCheck(false);
    EXPECT_EQ(rig.heli->randomTurnForce, rate);
    // The comparison is strict: 325 itself sways left, and anything above it sways right.
    const bool right = rate > 325;
    EXPECT_EQ(rig.heli->isRightRotation, right);
    const Quat before = rig.rot();
    rig.tick();
    EXPECT_TRUE(sameTurn(rig.rot(), swayed(before, rate, right)));
  }
}

TEST(HelicopterController, ButtonCombinationsFollowTheStepOrder) {
  // Loosen wins over pull.
  KiteRig both({10, 0, 0});
  both.heli->Dheel(true);
  both.heli->Kheench(true);
  both.tick();
  // A pull would have brought the kite to 9.5 and raised it; neither shows here.
  expectNear(both.pos(), {10 + 6 * kDt, 0, 0});

  // Move and pull together climb twice per step.
  KiteRig twice({10, 0, 0});
  twice.heli->MoveCheck(true);
  twice.heli->Kheench(true);
  twice.tick();
  const float r = 10 - 30 * kDt;
  // Two climbs of 0.5 degrees make one degree, on a radius already shortened to 9.5.
  const float a = 2 * 30 * kDt * kDeg2Rad;
  expectNear(twice.pos(), {r * std::cos(a), r * std::sin(a), 0});

  // Move alone climbs; idle stays out of it.
  KiteRig climb({10, 0, 0});
  climb.heli->MoveCheck(true);
  const Quat before = climb.rot();
  climb.tick();
  const float c = 30 * kDt * kDeg2Rad;
  expectNear(climb.pos(), {10 * std::cos(c), 10 * std::sin(c), 0});
  // The climb turns the kite by the same 0.5 degrees as it moves it about the anchor. An idle sway
  // would add 5.5 degrees about another axis and fail this check.
  EXPECT_TRUE(sameTurn(climb.rot(), angleAxis(30 * kDt, kForward) * before));
}

TEST(HelicopterController, EntangledKiteHoldsStillWhileTheLabelUpdates) {
  KiteRig rig({3, 4, 0});
  rig.rope.isPeach = true;
  rig.heli->MoveCheck(true);
  rig.heli->Dheel(true);
  rig.heli->Kheench(true);
  const Vec3 pos = rig.pos();
  const Quat rot = rig.rot();
  for (int i = 0; i < 30; ++i) {
    rig.tick();
    // Exact equality, because even a tiny drift in one frame would add up over a long
    // entanglement.
    ASSERT_EQ(rig.pos(), pos);
    ASSERT_EQ(rig.rot(), rot);
  }
  // The label shows ten times the string length without a fraction: 5 becomes 50, and 12.34
  // becomes 123.
  EXPECT_EQ(rig.heli->DistanceText->text, "50 MT");
  rig.anchor->transform().setPosition({3, 4 - 12.34f, 0});  // 12.34 below the kite
  rig.tick();
  EXPECT_EQ(rig.heli->DistanceText->text, "123 MT");
  EXPECT_EQ(rig.pos(), pos);
}

TEST(HelicopterController, AirEffectFollowsMoveOnlyInTheAlternativeView) {
  KiteRig rig({10, 0, 0});
  GameObject* main = rig.e.create("Main");
  GameObject* alt = rig.e.create("Alt");
  GameObject* rigObj = rig.e.create("AltRig");
  GameObject* air = rig.e.create("Air");
  air->setActive(false);
  auto& gm = rig.e.create("Manager")->add<SPGameManager>();
  // Only the second entry is switched on and off below, so the effect's behaviour depends on that
  // object's active state.
  gm.Cameras = {main, alt, rigObj};
  rig.heli->GmScript = &gm;
  rig.heli->airEffect = air;

  alt->setActive(false);  // main view
  rig.heli->MoveCheck(true);
  EXPECT_FALSE(air->activeSelf());
  alt->setActive(true);  // alternative view
  rig.heli->MoveCheck(true);
  EXPECT_TRUE(air->activeSelf());
  alt->setActive(false);
  rig.heli->MoveCheck(false);  // released in the main view: left as it was
  EXPECT_TRUE(air->activeSelf());
  alt->setActive(true);
  rig.heli->MoveCheck(false);
  EXPECT_FALSE(air->activeSelf());
}

TEST(HelicopterController, InPeachClearsTheFlagsAndUnfreezesTheKite) {
  KiteRig rig({10, 0, 0});
  // Added after the scene has loaded and without assigning HelicopterModel, so InPeach has to find
  // the body on the kite by itself.
  auto& body = rig.kite->add<RigidBody>();
  body.useGravity = false;
  body.setKinematic(true);
  rig.heli->MoveCheck(true);
  rig.heli->Dheel(true);
  rig.heli->Kheench(true);
  rig.heli->InPeach();
  EXPECT_FALSE(rig.heli->isMove());
  EXPECT_FALSE(rig.heli->isDheel());
  EXPECT_FALSE(rig.heli->isKheench());
  EXPECT_FALSE(body.isKinematic());
}

TEST(HelicopterController, WallContactSpinsTheKiteAboutItsOwnVerticalAxis) {
  KiteRig rig({10, 0, 0});
  auto& body = rig.kite->add<RigidBody>();
  body.useGravity = false;
  body.mass = 2;
  rig.kite->add<BoxCollider>().size = {2, 2, 0.2f};
  rig.heli->HelicopterModel = &body;
  // With a 30 degree tilt the world's up and the kite's up have a dot product of about 0.87, so
  // the 0.99 limit below tells a spin about one from a spin about the other.
  rig.kite->transform().setRotation(angleAxis(30, kForward) * rig.rot());  // tilted frame

  GameObject* crate = rig.e.create("Crate");
  auto& crateBox = crate->add<BoxCollider>();
  // The contact is made by hand, so no real overlap is needed. The untagged crate goes first,
  // since spin left over from the wall would hide a wrong reaction to it.
  rig.heli->onCollisionEnter(Collision{&crateBox, crate, nullptr});
  rig.e.physics().step(kDt);
  EXPECT_LT(glm::length(body.angularVelocity()), 1e-6f) << "only walls spin the kite";

  GameObject* wall = rig.e.create("Wall");
  wall->setTag("Wall");
  auto& wallBox = wall->add<BoxCollider>();
  rig.heli->onCollisionEnter(Collision{&wallBox, wall, nullptr});
  rig.e.physics().step(kDt);
  const Vec3 w = body.angularVelocity();
  // Stops the test here if there is no spin, because normalizing a zero vector below would give no
  // usable direction.
  ASSERT_GT(glm::length(w), 0.1f);
  const Vec3 up = rig.kite->transform().up();
  EXPECT_GT(glm::dot(glm::normalize(w), up), 0.99f);  // about +y of the kite's own frame
}
