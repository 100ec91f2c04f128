// The cameras and followers: a follow camera, a kite follower, circling birds, and the
// back key.
#include <gtest/gtest.h>

#include "match/BirdFly.h"
#include "match/CameraAspect.h"
#include "match/FollowTargetCamera.h"
#include "match/KiteFollow.h"
#include "platform/Engine.h"

using namespace eng;

namespace {

// The target is turned 30 degrees about the up axis, so an offset taken in its frame lands
// elsewhere than the same offset along the world axes. The scene function keeps this, so a Sky
// must stay where it was built; its pointers are set by the time loadSceneNow returns.
struct Sky {
  Engine e;
  GameObject* target = nullptr;
  GameObject* camera = nullptr;
  FollowTargetCamera* follow = nullptr;

  Sky() {
    e.addScene("sky", [this](Engine& en) {
      target = en.create("Kite");
      target->transform().setPosition({4, 20, 6});
      target->transform().setRotation(angleAxis(30, kUp));
      camera = en.create("Camera");
      camera->transform().setPosition({0, 2, -20});
      follow = &camera->add<FollowTargetCamera>();
      follow->TargetObject = target;
      follow->isMoveCamera = true;
    });
    e.loadSceneNow(0);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.runFrame();
  }
  // In degrees, 0 when the camera looks straight at the target's position.
  float facingError() const {
    Vec3 toTarget = target->transform().position() - camera->transform().position();
    return angleBetween(camera->transform().forward(), toTarget);
  }
};

}  // namespace

TEST(FollowTargetCamera, TrailsTheOffsetInTheTargetsFrameAndTurnsToFaceIt) {
  Sky s;
  // The target stands still in this test, so one goal serves both the early and the late check.
  const Vec3 goal = s.target->transform().transformPoint(s.follow->Offset);
  const float start = glm::length(s.camera->transform().position() - goal);
  s.frames(6);
  const float after = glm::length(s.camera->transform().position() - goal);
  EXPECT_LT(after, start);
  EXPECT_GT(after, 0.1f) << "smoothed, not snapped";
  // Five more seconds at 60 frames a second, enough for the smoothing to settle.
  s.frames(300);
  EXPECT_NEAR(glm::length(s.camera->transform().position() - goal), 0, 1e-2f);
  EXPECT_LT(s.facingError(), 0.5f);
}

TEST(FollowTargetCamera, StandsStillWhilePaused) {
  Sky s;
  s.frames(5);
  const Vec3 p = s.camera->transform().position();
  const Quat q = s.camera->transform().rotation();
  s.e.setTimeScale(0);
  // Moved only once time is stopped: a camera that ignored the time scale would drift or turn
  // visibly within the 60 frames.
  s.target->transform().setPosition({-30, 40, 10});
  s.frames(60);
  const Vec3 p2 = s.camera->transform().position();
  EXPECT_NEAR(glm::length(p2 - p), 0, 1e-5f);
  EXPECT_NEAR(angle(s.camera->transform().rotation(), q), 0, 1e-2f);
}

TEST(FollowTargetCamera, TurningIsOffAtZeroSpeedAndSnapsWhenTheStepExceedsOne) {
  Sky s;
  s.follow->isMoveCamera = false;
  s.follow->RotationSpeed = 0;
  const Quat q = s.camera->transform().rotation();
  s.frames(10);
  // Compared exactly, with no tolerance: at speed 0 the rotation must not even pick up rounding.
  EXPECT_EQ(s.camera->transform().rotation(), q);
  s.follow->RotationSpeed = 61;  // 61 / 60 > 1
  s.frames(1);
  EXPECT_LT(s.facingError(), 0.05f);
  // Off, or with no target, it does nothing.
  s.follow->Enabled = false;
  // Seen from the camera at {0, 2, -20}, the target goes from direction (4, 18, 26) to (20, -2,
  // 20), about 51 degrees apart, so an error above 5 shows that the camera did not turn.
  s.target->transform().setPosition({20, 0, 0});
  s.frames(1);
  EXPECT_GT(s.facingError(), 5);
  s.follow->Enabled = true;
  // No check follows: the point is that two frames run through without the target.
  s.e.destroy(s.target);
  s.frames(2);
}

TEST(KiteFollow, KeepsAWorldOffsetAndDoesNothingWithoutAKite) {
  Engine e;
  GameObject *kite = nullptr, *shadow = nullptr;
  e.addScene("s", [&](Engine& en) {
    kite = en.create("Kite");
    // With the kite turned a quarter, an offset taken in its frame would move the follower along
    // x. The world offset gives {5, 10, 0} + {0, -3, 1} = {5, 7, 1}.
    kite->transform().setRotation(angleAxis(90, kUp));
    shadow = en.create("Follower");
    auto& f = shadow->add<KiteFollow>();
    f.myKite = kite;
    f.offset = {0, -3, 1};
    // Its kite is left unset, so each frame below also runs a follower that has nothing to follow.
    en.create("Lonely")->add<KiteFollow>();
  });
  e.loadSceneNow(0);
  kite->transform().setPosition({5, 10, 0});
  e.runFrame();
  EXPECT_EQ(shadow->transform().position(), Vec3(5, 7, 1));
  e.destroy(kite);
  e.runFrame();
  e.runFrame();
  EXPECT_EQ(shadow->transform().position(), Vec3(5, 7, 1));
}

TEST(BirdFly, CirclesItsAnchorAtItsSpeed) {
  Engine e;
  GameObject *bird = nullptr, *anchor = nullptr;
  e.addScene("s", [&](Engine& en) {
    anchor = en.create("Anchor");
    anchor->transform().setPosition({1, 30, 2});
    bird = en.create("Bird");
    bird->transform().setPosition({9, 30, 2});
    auto& b = bird->add<BirdFly>();
    // Degrees per second, at a distance of 9 - 1 = 8 from the anchor.
    b.speed = 90;
    b.RopePoint = anchor;
  });
  e.loadSceneNow(0);
  const Vec3 c = anchor->transform().position();
  const Vec3 start = bird->transform().position() - c;
  for (int i = 0; i < 60; ++i) e.runFrame();  // one second: a quarter turn
  const Vec3 now = bird->transform().position() - c;
  // The distance must hold over all 60 steps; steps along the tangent would spiral outwards.
  EXPECT_NEAR(glm::length(now), 8, 1e-3f);
  EXPECT_NEAR(now.y, 0, 1e-3f);
  EXPECT_NEAR(angleBetween(start, now), 90, 0.05f);
  e.setTimeScale(0);
  e.runFrame();
  EXPECT_NEAR(glm::length(bird->transform().position() - c - now), 0, 1e-5f);
}

TEST(CameraAspect, StartsAtNormalSpeedAndTheBackKeyQuitsAtOnce) {
  Engine e;
  e.addScene("s", [](Engine& en) { en.create("Main Camera")->add<CameraAspect>(); });
  // Stopped before the load, so the scale of 1 found below must have been set by the scene and not
  // left over from the engine's start.
  e.setTimeScale(0);
  e.loadSceneNow(0);
  e.runFrame();
  EXPECT_EQ(e.timeScale(), 1);
  EXPECT_FALSE(e.quitRequested());
  // Set only after the first frame was seen not to quit, so the request can come only from the
  // key.
  e.inputPump = [](Engine& en) { en.input().setKey("escape", true); };
  e.runFrame();
  EXPECT_TRUE(e.quitRequested());
}
