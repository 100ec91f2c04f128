#include <gtest/gtest.h>

#include <functional>

#include "match/OpponentKiteController.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// One opponent kite at the origin facing +z, with a target and a base, and a band wide
// enough to stay out of the way unless a case sets it.
struct Opponent {
  Engine e;
  GameObject* kite = nullptr;
  GameObject* target = nullptr;
  GameObject* home = nullptr;
  OpponentKiteController* flight = nullptr;
  RigidBody* body = nullptr;
  Animator* animator = nullptr;

  explicit Opponent(std::function<void(Opponent&)> configure = {}) {
    e.addScene("sky", [&](Engine& en) {
      target = en.create("Target");
      home = en.create("Home");
      kite = en.create("Kite");
      body = &kite->add<RigidBody>();
      body->useGravity = false;
      animator = &kite->add<Animator>();
      flight = &kite->add<OpponentKiteController>();
      flight->flyingTarget = &target->transform();
      flight->homeTarget = &home->transform();
      flight->turnSpeed = 60;
      flight->idleSpeed = 3;
      flight->switchSeconds = 1;
      flight->animSpeedMinMax = {1, 3};
      flight->moveSpeedMinMax = {4, 8};
      flight->changeAnimEveryFromTo = {100, 100};
      flight->changeTargetEveryFromTo = {100, 100};
      flight->radiusMinMax = {5, 10};
      flight->yMinMax = {-1000, 1000};
      if (configure) configure(*this);
    });
    e.loadSceneNow(0);
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) e.runFrame();
  }
};

void expectNear(Vec3 a, Vec3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(OpponentKiteController, StartPushOnlyWithANegativeDelay) {
  Opponent pushed([](Opponent& o) {
    o.kite->transform().setRotation(lookRotation({1, 0, 0}));
    o.flight->delayStart = -1;
  });
  expectNear(pushed.body->velocity(), {3, 0, 0});

  Opponent waiting([](Opponent& o) { o.flight->delayStart = 0; });
  expectNear(waiting.body->velocity(), {0, 0, 0});
  // With no delay it acts from the first step: the countdowns at 0 fire on the second.
  waiting.step();
  EXPECT_GT(waiting.flight->changeAnim, -0.02f);
  EXPECT_LT(waiting.flight->changeAnim, 0);
  waiting.step();
  EXPECT_GT(waiting.flight->changeAnim, 50);
}

TEST(OpponentKiteController, HeadingRulesAboutTheRing) {
  struct Case {
    const char* name;
    Vec3 target;
    Vec3 heading;  // zero: a random pick inside the ring
  };
  const Case cases[] = {
      {"outside the ring: straight at the target", {0, 30, 40}, {0, 0.6f, 0.8f}},
      {"inside the inner radius: straight away", {1.5f, 0, -2}, {-0.6f, 0, 0.8f}},
      {"in the ring: random", {6, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Opponent o([&](Opponent& op) {
      op.target->transform().setPosition(c.target);
      op.flight->changeTarget = -1;
    });
    o.step();
    const Vec3 h = o.flight->rotateTarget;
    EXPECT_NEAR(glm::length(h), 1, 1e-5f);
    if (c.heading != Vec3(0)) {
      expectNear(h, c.heading);
    } else {
      // (cos a, sin b, sin a) with b within a quarter turn either way, then normalized.
      const float horizontal = std::sqrt(h.x * h.x + h.z * h.z);
      EXPECT_LE(std::abs(h.y) / horizontal, 1.0f + 1e-5f);
    }
  }
}

TEST(OpponentKiteController, HeightBandForcesTheHeadingUpOrDown) {
  struct Case {
    const char* name;
    float height;
    Vec2 band;
    float y;  // vertical part of the heading after the step
  };
  const Case cases[] = {
      {"within 10 above the floor", 29.9f, {20, 100}, 1},
      {"within 10 below the ceiling", 90.1f, {20, 100}, -1},
      {"in the middle: left alone", 60, {20, 100}, 0},
      {"narrow band: the lower rule wins", 30, {25, 35}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Opponent o([&](Opponent& op) {
      op.kite->transform().setPosition({0, c.height, 0});
      op.target->transform().setPosition({0, c.height, 100});  // far ahead, level
      op.flight->yMinMax = c.band;
      op.flight->changeTarget = -1;
    });
    o.step();
    // Only the vertical part is overridden, and the vector is not normalized again.
    expectNear(o.flight->rotateTarget, {0, c.y, 1});
  }
}

TEST(OpponentKiteController, AboveTheCeilingIsPutBackWithoutLosingSpeed) {
  Opponent o([](Opponent& op) {
    op.kite->transform().setPosition({0, 60, 0});
    op.target->transform().setPosition({0, 60, 100});
    op.flight->yMinMax = {0, 50};
    op.flight->changeAnim = -1;
    op.flight->changeTarget = -1;
    op.flight->idleRatio = 1;
    op.flight->switchSeconds = 0;
  });
  o.step();
  EXPECT_FLOAT_EQ(o.flight->position.y, 50);
  EXPECT_NEAR(glm::length(o.body->velocity()), 3, 1e-4f);
}

TEST(OpponentKiteController, BankIsClampedAndTurnsAtTheTurnRate) {
  // Target far to the right: wanted bank -90 clamped to -45; at 600 degrees per second
  // the bank moves at most 10 degrees a step.
  Opponent o([](Opponent& op) {
    op.target->transform().setPosition({1000, 0, 0});
    op.flight->turnSpeed = 600;
    op.flight->changeTarget = -1;
  });
  float before = 0;
  float deepest = 0;
  for (int i = 0; i < 20; ++i) {
    o.step();
    const float bank = o.flight->prevz;
    EXPECT_LE(std::abs(bank - before), 10 + 1e-3f) << "step " << i;
    EXPECT_LE(std::abs(bank), 45 + 1e-4f);
    EXPECT_GE(o.flight->zturn, -45);
    deepest = std::min(deepest, bank);
    before = bank;
  }
  EXPECT_FLOAT_EQ(deepest, -45);
}

TEST(OpponentKiteController, FlightStatesMapPaceToSpeed) {
  Opponent o([](Opponent& op) {
    op.flight->changeAnim = -1;
    op.flight->changeAnimEveryFromTo = {0, 0};
  });
  for (int i = 0; i < 20; ++i) {
    o.step();
    const float pace = o.flight->currentAnim;
    ASSERT_GE(pace, 1);
    ASSERT_LE(pace, 3);
    EXPECT_NEAR(o.flight->speed, 4 + 4 * (pace - 1) / 2, 1e-4f);
    EXPECT_EQ(o.animator->speed, pace);
  }

  // Idle again after idle: the pace is left alone but the speed blend starts over.
  Opponent idle([](Opponent& op) {
    op.flight->idleRatio = 1;
    op.flight->changeAnim = -1;
  });
  idle.animator->speed = 7;
  idle.step();
  EXPECT_EQ(idle.flight->currentAnim, 0);
  EXPECT_EQ(idle.flight->speed, 3);
  EXPECT_EQ(idle.animator->speed, 7);
  EXPECT_NEAR(glm::length(idle.body->velocity()), 3 * kDt, 1e-4f);  // blend from 0
}

TEST(OpponentKiteController, ReturnToBaseBrakesThenParks) {
  Opponent o([](Opponent& op) {
    op.kite->transform().setPosition({1.5f, 0, 0});  // the base is at the origin
    op.flight->returnToBase = true;
    op.flight->randomBaseOffset = 0;
    op.flight->turnSpeed = 90;
    op.body->setVelocity({0, 0, 2});
  });
  o.step();
  EXPECT_EQ(o.flight->turnSpeed, 300);  // braking, the configured rate saved
  EXPECT_EQ(o.flight->turnSpeedBackup, 90);
  EXPECT_NEAR(glm::length(o.body->velocity()), 1.5f, 1e-3f);  // slows to the distance left
  o.step();
  EXPECT_EQ(o.body->velocity(), Vec3(0));
  EXPECT_EQ(o.flight->turnSpeed, 90);
  const Vec3 parked = o.kite->transform().position();
  o.step(30);
  EXPECT_EQ(o.body->velocity(), Vec3(0));
  EXPECT_EQ(o.flight->turnSpeed, 90);
  EXPECT_EQ(o.kite->transform().position(), parked);
}
