// The two simple kite controls on small fixture scenes, and the practice flights that
// carry them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match/SinglePlayerController.h"
#include "match/fly.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"

using eng::Vec3;

namespace {

// Holds the given keys in every frame's input phase.
void holdKeys(eng::Engine& e, std::set<std::string> keys) {
  // The keys are captured by value because the pump runs long after this call. Releasing
  // everything first drops the keys of an earlier holdKeys, which would otherwise stay down.
  e.inputPump = [keys](eng::Engine& en) {
    en.input().releaseAll();
    for (const auto& k : keys) en.input().setKey(k, true);
  };
}

// A kite on a string, with the anchor left at the origin, where the expected positions assume it.
// The constructor loads the scene and runs its first frame, so a test's own frames come after the
// components have started.
struct FlyScene {
  LogCapture log;
  eng::Engine e;
  eng::GameObject* anchor = nullptr;
  eng::GameObject* kite = nullptr;
  fly* flight = nullptr;

  explicit FlyScene(Vec3 kiteAt, bool withBody) {
    e.addScene("Fly", [this, kiteAt, withBody](eng::Engine& en) {
      anchor = en.create("RopePoint");
      kite = en.create("Kite");
      kite->transform().setPosition(kiteAt);
      // With a body a move goes through physics and shows one step later; without one it shows in
      // the same frame. Gravity is off so that nothing but the flight script moves the kite.
      if (withBody) kite->add<eng::RigidBody>().useGravity = false;
      flight = &kite->add<fly>();
      flight->speed = 6;
      flight->RoprePoint = &anchor->transform();
      flight->minRopeDistance = 4;
      flight->MaxRopeDistance = 10;
    });
    e.loadSceneNow(0);
    e.runFrame();
  }
  Vec3 pos() const { return kite->transform().position(); }
};

void expectNear(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_NEAR(glm::length(a - b), 0, 1e-4f) << what << ": " << a.x << "," << a.y << "," << a.z;
}

}  // namespace

TEST(Fly, OneKeyPerFrameInItsOrder) {
  struct Case {
    std::set<std::string> keys;
    bool turns;  // w climbs straight; the others turn
  };
  const Case cases[] = {
      {{"w", "d"}, false}, {{"w", "s", "a"}, false}, {{"s", "d"}, true}, {{"d", "a"}, true}};
  for (const Case& c : cases) {
    FlyScene s({0, 8, 0}, true);
    const eng::Quat turn = s.kite->transform().rotation();
    const Vec3 up = s.kite->transform().up();
    const Vec3 start = s.pos();
    holdKeys(s.e, c.keys);
    s.e.runFrame();
    // Letting go of the keys keeps the second frame from adding a move of its own to the one being
    // measured.
    s.e.inputPump = [](eng::Engine& en) { en.input().releaseAll(); };
    s.e.runFrame();  // the physics move lands on the next step
    // Compares where the up axis points, since a quaternion and its negative are the same
    // rotation. A turn about the up axis itself would not be noticed.
    const bool turned =
        glm::length(s.kite->transform().rotation() * eng::kUp - turn * eng::kUp) > 1e-5f;
    EXPECT_EQ(turned, c.turns) << *c.keys.begin();
    if (!c.turns) expectNear(s.pos(), start + up * 0.6f, "climb");
  }
}

TEST(Fly, StringLengthIgnoresDepth) {
  // Only x and y count: the first pair is 1 apart despite 5 of depth, and in the second 3 and 4
  // give 5.
  EXPECT_FLOAT_EQ(fly::stringLength({0, 1, 5}, {0, 0, 0}), 1);
  EXPECT_FLOAT_EQ(fly::stringLength({3, 4, -9}, {0, 0, 2}), 5);
}

TEST(Fly, LettingOutAndPullingInStopAtTheirLengths) {
  const float step = 6.0f / 60;  // speed x one frame
  struct Case {
    const char* name;
    Vec3 kite;
    bool dheel, kheench;
    Vec3 expected;
  };
  // The limits themselves already stop the kite: at length 10 it goes no further out, at 4 no
  // further in. In the depth case the 3D distance grows from about 9.95 to 10.05, past
  // MaxRopeDistance, because the check sees only the planar length of 1.
  const Case cases[] = {
      {"out at the longest", {0, 10, 0}, true, false, {0, 10, 0}},
      // 1 up and 9.9 behind: the planar length is 1, so out it goes, along the 3D line.
      {"out, depth ignored",
       {0, 1, 9.9f},
       true,
       false,
       Vec3(0, 1, 9.9f) + glm::normalize(Vec3(0, 1, 9.9f)) * step},
      {"in at the shortest", {4, 0, 0}, false, true, {4, 0, 0}},
      {"in", {0, 8, 0}, false, true, {0, 8 - step, 0}},
      {"in onto the anchor", {0, 0, 0.05f}, false, true, {0, 0, 0}},
      {"both held: out wins", {0, 8, 0}, true, true, {0, 8 + step, 0}},
  };
  for (const Case& c : cases) {
    Vec3 at = c.kite;
    if (std::string(c.name) == "in onto the anchor") at = {0, 0, 0.05f};
    FlyScene s(at, false);
    // On the anchor's own x and y the planar length is 0, which a minimum of 4 would refuse to
    // shorten. With -1 the pull runs, and its step of 0.1 has to end on the anchor 0.05 away, not
    // beyond it.
    s.flight->minRopeDistance = std::string(c.name) == "in onto the anchor" ? -1 : 4;
    s.flight->Dheel(c.dheel);
    s.flight->Kheench(c.kheench);
    s.e.runFrame();
    expectNear(s.pos(), c.expected, c.name);
  }
}

TEST(Fly, TurnsFaceTheAnchorBothWays) {
  for (const char* k : {"d", "a"}) {
    FlyScene s({3, 8, 0}, false);
    holdKeys(s.e, {k});
    for (int i = 0; i < 30; ++i) s.e.runFrame();
    // Measured from where the kite ends up, as it may have moved while turning. A dot product
    // above 0.999 means within about 2.6 degrees.
    const Vec3 toAnchor = glm::normalize(s.anchor->transform().position() - s.pos());
    EXPECT_GT(glm::dot(s.kite->transform().forward(), toAnchor), 0.999f) << k;
  }
}

namespace {

// A kite between two triggers, an opponent's string at x 6 and a plain post at x -6, in a box wide
// enough to fly through both. Only the string has the Enemy tag, so the post shows that other
// triggers cost nothing.
struct DodgeScene {
  LogCapture log;
  eng::Engine e;
  eng::GameObject* kite = nullptr;
  SinglePlayerController* pilot = nullptr;
  eng::Slider* bar = nullptr;
  eng::Label* cut = nullptr;

  DodgeScene() {
    e.addScene("Dodge", [this](eng::Engine& en) {
      auto* string = en.create("Opponent String");
      string->setTag("Enemy");
      string->transform().setPosition({6, 0, 0});
      auto& box = string->add<eng::BoxCollider>();
      box.isTrigger = true;
      // At speed 12 the kite covers about 0.2 a frame, while its width of 1 and this 0.3 overlap
      // along 1.3, so a pass cannot jump over the string.
      box.size = {0.3f, 4, 4};
      auto* post = en.create("Post");  // a trigger of no opponent
      post->transform().setPosition({-6, 0, 0});
      auto& postBox = post->add<eng::BoxCollider>();
      postBox.isTrigger = true;
      postBox.size = {0.3f, 4, 4};

      kite = en.create("Kite");
      kite->add<eng::RigidBody>().useGravity = false;
      kite->add<eng::BoxCollider>().size = {1, 1, 0.2f};
      pilot = &kite->add<SinglePlayerController>();
      pilot->speed = 12;
      pilot->tilt = 2;
      // The middle pair is the z range, -3 to 5, and the last pair holds y at 0: the kite flies in
      // a flat plane where "up" means ahead along z.
      pilot->boundary = {-8, 8, -3, 5, 0, 0};
      // Not a multiple of ten, so the fourth touch would give -5 and shows that the bar stops at
      // 0.
      pilot->maxHealth = 35;
      bar = &en.create("Bar")->add<eng::Slider>();
      pilot->healthSlider = bar;
      cut = &en.create("CutText")->add<eng::Label>();
      cut->gameObject().setActive(false);
      pilot->CutText = cut;
    });
    e.loadSceneNow(0);
    e.runFrame();
  }
  bool inside() const {
    Vec3 p = kite->transform().position();
    const Boundary& b = pilot->boundary;
    // The edges belong to the box; the margin only allows for float rounding.
    const float eps = 1e-4f;
    return p.x >= b.xMin - eps && p.x <= b.xMax + eps && p.y >= b.yMin - eps &&
           p.y <= b.yMax + eps && p.z >= b.zMin - eps && p.z <= b.zMax + eps;
  }
};

}  // namespace

TEST(SinglePlayerController, NeverLeavesItsBox) {
  DodgeScene s;
  EXPECT_FLOAT_EQ(s.bar->value(), 35);
  EXPECT_FLOAT_EQ(s.bar->maxValue, 35);
  holdKeys(s.e, {"right", "up"});
  for (int i = 0; i < 120; ++i) {
    s.e.runFrame();
    ASSERT_TRUE(s.inside()) << "frame " << i;
  }
  EXPECT_NEAR(s.kite->transform().position().x, 8, 1e-3f);
  EXPECT_NEAR(s.kite->transform().position().z, 5, 1e-3f);
  // The stick pushes too, added to the keys and never beyond full.
  holdKeys(s.e, {"left"});
  s.e.input().setStickAxis("Vertical", -1);
  s.e.input().setStickAxis("Horizontal", -0.5f);
  for (int i = 0; i < 120; ++i) {
    // The axis is read before the frame, so in the first round "right" is still down and 1 - 0.5
    // gives 0.5. After that "left" gives -1 - 0.5, which is held at -1.
    EXPECT_FLOAT_EQ(s.e.input().axis("Horizontal"), i == 0 ? 0.5f : -1);
    s.e.runFrame();
    ASSERT_TRUE(s.inside()) << "frame " << i;
  }
  EXPECT_NEAR(s.kite->transform().position().z, -3, 1e-3f);
  s.e.input().setStickAxis("Vertical", 0);
  s.e.input().setStickAxis("Horizontal", 0);
  // Tilted by its sideways speed only.
  holdKeys(s.e, {"right"});
  s.e.runFrame();
  s.e.runFrame();
  const Vec3 fwd = s.kite->transform().forward();
  // The turn about y is sideways speed times tilt, 12 x 2 = 24 degrees. The kite starts from the
  // left edge, so the box does not stop its move to the right.
  EXPECT_NEAR(std::atan2(fwd.x, fwd.z) * eng::kRad2Deg, 12 * 2, 0.5f);
}

TEST(SinglePlayerController, EachStringTouchCostsTenDownToTheBarsEnd) {
  DodgeScene s;
  // Sweep across the whole box again and again: through the post and the string.
  int expectedTouches = 0;
  // The first pass goes from 0 to 8 and later ones from edge to edge, 16 units, for which 90
  // frames at 0.2 are enough. Each pass crosses the string once, so the bar reads 25, 15, 5 and
  // then 0.
  for (int pass = 0; pass < 6; ++pass) {
    holdKeys(s.e, {pass % 2 == 0 ? "right" : "left"});
    for (int i = 0; i < 90; ++i) s.e.runFrame();
    ++expectedTouches;
    EXPECT_FLOAT_EQ(s.bar->value(), std::max(0, 35 - 10 * expectedTouches)) << "pass " << pass;
  }
  EXPECT_TRUE(s.cut->gameObject().activeSelf());
}

TEST(Practice, StringFlightStartsHeldAndTryAgainFreesIt) {
  LogCapture log;
  eng::Engine e;
  kites::registerScenes(e);
  e.loadSceneNow(kites::kPracticeScene);
  e.runFrame();
  auto* kite = e.findByPath("PracticeKite");
  ASSERT_NE(kite, nullptr);
  auto* flight = kite->get<fly>();
  EXPECT_FALSE(flight->enabled());
  EXPECT_TRUE(kite->get<eng::RigidBody>()->isKinematic());

  ASSERT_TRUE(e.findByPath("Canvas/StartCard/Go")->get<eng::Button>()->click());
  EXPECT_TRUE(flight->enabled());
  EXPECT_FALSE(kite->get<eng::RigidBody>()->isKinematic());
  EXPECT_FALSE(e.findByPath("Canvas/StartCard")->activeSelf());

  // Letting out on the button goes up to the longest string, and no further.
  auto* dheel = e.findByPath("Canvas/Controls/Dheel")->get<eng::Button>();
  ASSERT_TRUE(dheel->press());
  for (int i = 0; i < 600; ++i) e.runFrame();
  dheel->release();
  const Vec3 anchor = e.findByPath("RopePoint")->transform().position();
  const float length = fly::stringLength(kite->transform().position(), anchor);
  // The length is checked before the kite moves, so the last step may carry it slightly past the
  // limit.
  EXPECT_GE(length, flight->MaxRopeDistance);
  EXPECT_LT(length, flight->MaxRopeDistance + 0.2f);

  ASSERT_TRUE(e.findByPath("Canvas/Restart")->get<eng::Button>()->click());
  EXPECT_FALSE(flight->enabled());
  EXPECT_TRUE(e.findByPath("Canvas/StartCard")->activeSelf());

  // Back with a finger still on the pad: the pad's key does not follow into the menu.
  ASSERT_TRUE(e.findByPath("Canvas/StartCard/Go")->get<eng::Button>()->click());
  ASSERT_TRUE(e.findByPath("Canvas/Controls/Upp")->get<eng::Button>()->press());
  EXPECT_TRUE(e.input().key("w"));
  // Unlike holdKeys, this pump releases nothing, so "w" can only be let go by leaving the scene.
  e.inputPump = [](eng::Engine& en) { en.input().setKey("escape", true); };
  e.runFrame();
  EXPECT_EQ(e.sceneIndex(), kites::kMenuScene);
  EXPECT_FALSE(e.input().key("w"));
}

TEST(Practice, DodgeFlightHoldsTheKiteInItsBoxFromTheOnScreenPad) {
  LogCapture log;
  eng::Engine e;
  kites::registerScenes(e);
  e.loadSceneNow(kites::kDodgeScene);
  e.runFrame();
  auto* pilot = e.findObjectOfType<SinglePlayerController>();
  ASSERT_NE(pilot, nullptr);
  ASSERT_TRUE(e.findByPath("Canvas/StartCard/Go")->get<eng::Button>()->click());
  // Ahead to the strings' height, then right along them.
  auto* up = e.findByPath("Canvas/Controls/Up")->get<eng::Button>();
  ASSERT_TRUE(up->press());
  for (int i = 0; i < 80; ++i) e.runFrame();
  up->release();
  auto* right = e.findByPath("Canvas/Controls/UpButtonPress")->get<eng::Button>();
  ASSERT_TRUE(right->press());
  for (int i = 0; i < 400; ++i) e.runFrame();
  EXPECT_NEAR(pilot->transform().position().x, pilot->boundary.xMax, 1e-3f);
  right->release();
  // Checked with no frame in between: releasing the button lets go of its key at once.
  EXPECT_FALSE(e.input().key("right"));
  EXPECT_LT(pilot->healthSlider->value(), 100);  // a string stands on the way
}
