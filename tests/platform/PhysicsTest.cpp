#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"

using namespace eng;

namespace {

std::vector<std::string> gLog;

// Writes "<tick> <receiver> <what> <other>" for every contact hook it hears.
class ContactLog : public Component {
 public:
  void onTriggerEnter(BoxCollider& o) override { write("enter", o.gameObject().name()); }
  void onTriggerLeave(BoxCollider& o) override { write("leave", o.gameObject().name()); }
  void onCollisionEnter(const Collision& c) override {
    std::string other = c.gameObject ? c.gameObject->name() : "?";
    if (c.body) other += "(" + c.body->gameObject().name() + ")";
    if (c.collider && &c.collider->gameObject() != c.gameObject) other += "!";
    write("hit", other);
  }

 private:
  void write(const std::string& what, const std::string& other) {
    gLog.push_back(std::to_string(gameObject().engine().tickCount()) + " " + gameObject().name() +
                   " " + what + " " + other);
  }
};

// Game code: runs a function every physics tick, before the step.
class OnTick : public Component {
 public:
  std::function<void()> fn;
  void onTick() override {
    if (fn) fn();
  }
};

// A box collider on a new object at `pos` in its parent's frame, with a ContactLog.
GameObject* boxObject(Engine& e, const std::string& name, Vec3 pos, Vec3 size, bool trigger,
                      GameObject* parent = nullptr) {
  GameObject* o = e.create(name, parent);
  o->transform().setLocalPosition(pos);
  auto& c = o->add<BoxCollider>();
  c.size = size;
  c.isTrigger = trigger;
  o->add<ContactLog>();
  return o;
}

RigidBody& addBody(GameObject* o, bool kinematic, bool gravity = false) {
  auto& b = o->add<RigidBody>();
  b.setKinematic(kinematic);
  b.useGravity = gravity;
  return b;
}

void runTicks(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.runFrame();
}

using Log = std::vector<std::string>;

// ---- a kinematic box moved through a thin static box ----

struct PassCase {
  const char* name;
  float startX;
  float stepX;  // per tick, for `moveTicks` ticks
  int moveTicks;
  bool wobble;   // instead: alternate between -startX and startX
  bool useMove;  // movePosition rather than setting the transform
  bool moverTrigger;
  bool thinTrigger;
  Log expected;
};

// The mover is a unit box, the thin box 0.05 thick at x = 0: they overlap while
// |x| < 0.525. Positions are exact in binary, so the ticks are exact too.
const Log kPassed = {"10 thin enter mover", "10 mover enter thin", "15 thin leave mover",
                     "15 mover leave thin"};
// clang-format off
const PassCase kPassCases[] = {
    // name                 startX  stepX  ticks wobble move   moverT thinT
    {"SlowPassTransform",    -3,    0.25f, 24,   false, false, false, true,  kPassed},
    {"SlowPassMovePosition", -3,    0.25f, 24,   false, true,  false, true,  kPassed},
    {"MoverIsTheTrigger",    -3,    0.25f, 24,   false, false, true,  false, kPassed},
    {"TriggerMeetsTrigger",  -3,    0.25f, 24,   false, false, true,  true,  kPassed},
    {"StopInside",           -3,    0.25f, 12,   false, false, false, true,
     {"10 thin enter mover", "10 mover enter thin"}},
    {"StartOverlapping",      0,    0.25f, 8,    false, false, false, true,
     {"1 thin enter mover", "1 mover enter thin", "3 thin leave mover", "3 mover leave thin"}},
    {"WobbleInside",          0.25f, 0,    20,   true,  false, false, true,
     {"1 thin enter mover", "1 mover enter thin"}},
    // A teleported or kinematic box is not swept: jumping clean over a thin box misses it.
    {"JumpOverInOneStep",    -1,    2,     1,    false, false, false, true,  {}},
    {"JumpOverWithMove",     -1,    2,     1,    false, true,  false, true,  {}},
    // Solid against solid: a kinematic body counts, and only the start is reported.
    {"SolidThroughSolid",    -3,    0.25f, 24,   false, false, false, false,
     {"10 thin hit mover(mover)", "10 mover hit thin"}},
};
// clang-format on

class ThinBoxPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(ThinBoxPass, ReportsEachStartAndEndOnceOnTime) {
  const PassCase& c = GetParam();
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    boxObject(en, "thin", Vec3(0), Vec3(0.05f, 2, 2), c.thinTrigger);
    GameObject* mover = boxObject(en, "mover", Vec3(c.startX, 0, 0), Vec3(1), c.moverTrigger);
    RigidBody& body = addBody(mover, true);
    mover->add<OnTick>().fn = [&c, mover, &body, n = 0]() mutable {
      if (++n > c.moveTicks) return;
      Vec3 p(c.startX + c.stepX * static_cast<float>(n), 0, 0);
      if (c.wobble) p.x = (n % 2) ? c.startX : -c.startX;
      if (c.useMove)
        body.movePosition(p);
      else
        mover->transform().setPosition(p);
    };
  });
  e.loadSceneNow(0);
  runTicks(e, 30);
  EXPECT_EQ(gLog, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Physics, ThinBoxPass, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- reporting ----

TEST(Physics, ChildColliderReportsToItsOwnAndTheBodysObjectOnce) {
  gLog.clear();
  Engine e;
  GameObject* holder = nullptr;
  e.addScene("s", [&](Engine& en) {
    GameObject* kite = en.create("kite");
    kite->add<ContactLog>();
    addBody(kite, false);
    holder = en.create("holder", kite);
    // A unit segment one above the holder, as string segments are laid out.
    boxObject(en, "seg", Vec3(0, 1, 0), Vec3(0.1f, 1, 0.1f), true, holder);
    boxObject(en, "zone", Vec3(0, 5, 0), Vec3(1), true);
    // Solid boxes of the kite's own never pair with its trigger.
    boxObject(en, "wing", Vec3(0, 1, 0), Vec3(1), false, kite);
  });
  e.loadSceneNow(0);
  runTicks(e, 3);
  EXPECT_EQ(gLog, Log{});
  // Stretch the segment to reach the zone: the holder's scale reaches the box.
  holder->transform().setLocalScale(Vec3(1, 5, 1));
  runTicks(e, 1);
  EXPECT_EQ(gLog, (Log{"4 seg enter zone", "4 kite enter zone", "4 zone enter seg"}));
  gLog.clear();
  // Turned down, the segment points away from the zone.
  holder->transform().setLocalRotation(angleAxis(180, kRight));
  runTicks(e, 1);
  EXPECT_EQ(gLog, (Log{"5 seg leave zone", "5 kite leave zone", "5 zone leave seg"}));
}

TEST(Physics, DeliveryFollowsRegistrationOrderAndSkipsDisabledBehaviours) {
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    boxObject(en, "b", Vec3(-1.5f, 0, 0), Vec3(1), false);
    boxObject(en, "zone", Vec3(0), Vec3(4), true);
    boxObject(en, "a", Vec3(0), Vec3(1), false);
    boxObject(en, "c", Vec3(1.5f, 0, 0), Vec3(1), false);
    for (const char* n : {"a", "b", "c"}) addBody(en.findByPath(n), true);
    en.findByPath("c")->get<ContactLog>()->setEnabled(false);
  });
  e.loadSceneNow(0);
  runTicks(e, 1);
  EXPECT_EQ(gLog, (Log{"1 b enter zone", "1 zone enter b", "1 zone enter a", "1 a enter zone",
                       "1 zone enter c"}));
}

TEST(Physics, InactiveOrDisabledCollidersLeaveSilentlyAndReturnAtOnce) {
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    boxObject(en, "zone", Vec3(0), Vec3(2), true);
    addBody(boxObject(en, "box", Vec3(0), Vec3(1), false), true);
  });
  e.loadSceneNow(0);
  GameObject* box = e.findByPath("box");
  runTicks(e, 1);
  EXPECT_EQ(gLog, (Log{"1 zone enter box", "1 box enter zone"}));
  gLog.clear();

  box->setActive(false);
  runTicks(e, 3);
  EXPECT_EQ(gLog, Log{});  // no leave: the pair went with the collider
  box->setActive(true);
  runTicks(e, 1);
  EXPECT_EQ(gLog, (Log{"5 zone enter box", "5 box enter zone"}));
  gLog.clear();

  e.findByPath("zone")->get<BoxCollider>()->setEnabled(false);
  runTicks(e, 2);
  EXPECT_EQ(gLog, Log{});
  e.findByPath("zone")->get<BoxCollider>()->setEnabled(true);
  runTicks(e, 1);
  EXPECT_EQ(gLog, (Log{"8 zone enter box", "8 box enter zone"}));
  gLog.clear();

  // A hook that destroys the other side: nothing dangles, nothing more is heard.
  struct Destroyer : Component {
    void onTriggerEnter(BoxCollider& o) override { gameObject().engine().destroy(&o.gameObject()); }
  };
  e.findByPath("zone")->add<Destroyer>();
  box->transform().setPosition(Vec3(10, 0, 0));
  runTicks(e, 1);
  box->transform().setPosition(Vec3(0));
  runTicks(e, 3);
  // Once destroyed, the box hears nothing more, even later in the same delivery.
  EXPECT_EQ(gLog, (Log{"9 zone leave box", "9 box leave zone", "10 zone enter box"}));
  EXPECT_EQ(e.findByPath("box"), nullptr);
  EXPECT_EQ(e.physics().colliderCount(), 1u);
}

TEST(Physics, CollidersWithoutABodyNeverPair) {
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    boxObject(en, "zone", Vec3(0), Vec3(2), true);
    boxObject(en, "wall", Vec3(0), Vec3(1), false);
    boxObject(en, "zone2", Vec3(0), Vec3(1), true);
  });
  e.loadSceneNow(0);
  GameObject* wall = e.findByPath("wall");
  runTicks(e, 2);
  // A static collider moved by game code still meets nothing without a body.
  wall->transform().setPosition(Vec3(0.5f, 0, 0));
  runTicks(e, 2);
  EXPECT_EQ(gLog, Log{});
}

// Layers set not to meet are never paired; for a box under a body the body's object's
// layer counts. Allowing them again, or moving an object to another layer, takes effect at
// the next step, and a pair that goes that way ends with a leave.
TEST(Physics, LayersThatDoNotMeetNeverPair) {
  gLog.clear();
  Engine e;
  e.physics().setLayersMeet(8, 9, false);
  e.addScene("s", [&](Engine& en) {
    GameObject* kite = en.create("kite");
    kite->setLayer(8);
    addBody(kite, true);
    boxObject(en, "seg", Vec3(0), Vec3(1), false, kite);
    boxObject(en, "zone", Vec3(0), Vec3(2), true)->setLayer(9);
    boxObject(en, "probe", Vec3(0), Vec3(2), true);
  });
  e.loadSceneNow(0);
  auto heard = [](const std::string& a, const std::string& b) {
    Log out;
    for (const std::string& l : gLog)
      if (l.find(" " + a + " ") != std::string::npos && l.find(b) != std::string::npos)
        out.push_back(l);
    return out;
  };
  runTicks(e, 2);
  EXPECT_EQ(heard("zone", "seg"), Log{});
  EXPECT_EQ(heard("probe", "seg"), Log{"1 probe enter seg"}) << "layer 0 meets every layer";
  e.physics().setLayersMeet(8, 9, true);
  runTicks(e, 1);
  EXPECT_EQ(heard("zone", "seg"), Log{"3 zone enter seg"});
  e.physics().setLayersMeet(10, 9, false);
  e.findByPath("kite")->setLayer(10);
  runTicks(e, 2);
  EXPECT_EQ(heard("zone", "seg"), (Log{"3 zone enter seg", "4 zone leave seg"}));
  EXPECT_EQ(heard("probe", "seg"), Log{"1 probe enter seg"});
  log::setQuiet(true);
  e.physics().setLayersMeet(3, 32, false);  // out of range: an error line, nothing else
  log::setQuiet(false);
  EXPECT_TRUE(e.physics().layersMeet(3, 31));
}

// Colliders are posed again only when something on their way up changed: a move of a
// grandparent, a new size or centre, or a new parent must each reach the world.
TEST(Physics, ColliderFollowsEveryChangeAboveIt) {
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    GameObject* top = en.create("top");
    GameObject* mid = en.create("mid", top);
    boxObject(en, "zone", Vec3(0), Vec3(1), true, mid);
    GameObject* probe = boxObject(en, "probe", Vec3(10, 0, 0), Vec3(1), false);
    addBody(probe, true);
    en.create("other")->transform().setPosition(Vec3(10, 0, 0));
  });
  e.loadSceneNow(0);
  GameObject* zone = e.findByPath("top/mid/zone");
  auto& box = *zone->get<BoxCollider>();
  runTicks(e, 2);
  e.findByPath("top")->transform().setPosition(Vec3(10, 0, 0));
  runTicks(e, 1);
  box.center = Vec3(0, 5, 0);  // out of reach by its centre alone
  runTicks(e, 1);
  box.center = Vec3(0);
  box.size = Vec3(0.1f);  // back, and smaller: touching again
  runTicks(e, 1);
  e.findByPath("top")->transform().setPosition(Vec3(0));
  runTicks(e, 1);
  zone->transform().setParent(&e.findByPath("other")->transform(), false);  // local kept
  runTicks(e, 1);
  EXPECT_EQ(gLog, (Log{"3 zone enter probe", "3 probe enter zone", "4 zone leave probe",
                       "4 probe leave zone", "5 zone enter probe", "5 probe enter zone",
                       "6 zone leave probe", "6 probe leave zone", "7 zone enter probe",
                       "7 probe enter zone"}));
}

// A static box that only grows, neither it nor anything above it moving, must reach
// what it now covers: its bounds are not refreshed every step.
TEST(Physics, StaticBoxThatOnlyGrowsTouchesWhatItNowCovers) {
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    boxObject(en, "zone", Vec3(0), Vec3(1), true);
    addBody(boxObject(en, "probe", Vec3(3, 0, 0), Vec3(1), false), true);
  });
  e.loadSceneNow(0);
  runTicks(e, 3);
  e.findByPath("zone")->get<BoxCollider>()->size = Vec3(6);
  runTicks(e, 1);
  e.findByPath("zone")->transform().setLocalScale(Vec3(1.0f / 6));
  runTicks(e, 1);
  EXPECT_EQ(gLog, (Log{"4 zone enter probe", "4 probe enter zone", "5 zone leave probe",
                       "5 probe leave zone"}));
}

// ---- bodies ----

struct WallCase {
  const char* name;
  float speed;  // toward the wall, units per second
};

class HitsWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(HitsWall, DynamicBodyStopsAtAThinWallAndReportsOnce) {
  const WallCase& c = GetParam();
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    boxObject(en, "wall", Vec3(0), Vec3(0.05f, 4, 4), false);
    RigidBody& b = addBody(boxObject(en, "ball", Vec3(-2, 0, 0), Vec3(0.5f), false), false);
    b.setVelocity(Vec3(c.speed, 0, 0));
  });
  e.loadSceneNow(0);
  runTicks(e, 60);
  ASSERT_EQ(gLog.size(), 2u);
  EXPECT_NE(gLog[0].find("wall hit ball(ball)"), std::string::npos) << gLog[0];
  EXPECT_NE(gLog[1].find("ball hit wall"), std::string::npos) << gLog[1];
  EXPECT_LT(e.findByPath("ball")->transform().position().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Physics, HitsWall,
                         ::testing::Values(WallCase{"Slow", 3}, WallCase{"Fast", 90},
                                           WallCase{"VeryFast", 600}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body of several boxes names the box that touched, against a static wall and against
// another body of several boxes.
TEST(Physics, CompoundBodyReportsTheBoxThatTouched) {
  for (bool gateIsBody : {false, true}) {
    SCOPED_TRACE(gateIsBody ? "body against body" : "body against wall");
    gLog.clear();
    Engine e;
    e.addScene("s", [&](Engine& en) {
      GameObject* gate = en.create("gate");
      gate->add<ContactLog>();
      if (gateIsBody) addBody(gate, true);
      boxObject(en, "g1", Vec3(0, -2, 0), Vec3(0.1f, 1, 4), false, gate);
      boxObject(en, "g2", Vec3(0, 6, 0), Vec3(0.1f, 1, 4), false, gate);
      GameObject* kite = en.create("kite");
      kite->transform().setPosition(Vec3(-3, 0, 0));
      kite->add<ContactLog>();
      addBody(kite, false).setVelocity(Vec3(3, 0, 0));
      boxObject(en, "left", Vec3(0, 2, 0), Vec3(0.5f), false, kite);
      boxObject(en, "right", Vec3(0, -2, 0), Vec3(0.5f), false, kite);
    });
    e.loadSceneNow(0);
    runTicks(e, 60);
    // After step 55 the boxes overlap (x = -0.25); contacts are found at the pose a step
    // starts from, so step 56 reports them.
    if (gateIsBody) {
      EXPECT_EQ(gLog, (Log{"56 g1 hit right(kite)", "56 gate hit right(kite)",
                           "56 right hit g1(gate)", "56 kite hit g1(gate)"}));
    } else {
      EXPECT_EQ(gLog, (Log{"56 g1 hit right(kite)", "56 right hit g1", "56 kite hit g1"}));
    }
  }
}

// The fight's shape: the player's string trigger meets a solid segment of an opponent's
// string, and the hook freezes both kites while they still overlap.
TEST(Physics, FreezingBothBodiesMidOverlapKeepsThePair) {
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    GameObject* player = en.create("player");
    player->add<ContactLog>();
    addBody(player, false);
    boxObject(en, "seg", Vec3(0, 1, 0), Vec3(0.05f, 2, 0.05f), true, en.create("holder", player));
    GameObject* opp = en.create("opp");
    opp->transform().setPosition(Vec3(3, 0, 0));
    opp->add<ContactLog>();
    RigidBody& oppBody = addBody(opp, false);
    boxObject(en, "oseg1", Vec3(0, 1, 1), Vec3(0.05f, 2, 0.05f), false, en.create("h1", opp))
        ->setTag("Enemy");
    boxObject(en, "oseg2", Vec3(0, 1, 0), Vec3(0.05f, 2, 0.05f), false, en.create("h2", opp))
        ->setTag("Enemy");
    // The opponent's controller keeps setting a velocity; frozen, it goes nowhere.
    opp->add<OnTick>().fn = [&oppBody] { oppBody.setVelocity(Vec3(0, 0.5f, 0)); };
    player->add<OnTick>().fn = [player, n = 0]() mutable {
      ++n;
      if (n == 3) player->transform().setPosition(Vec3(3, 0.1f, 0));
      if (n == 9) player->transform().setPosition(Vec3(0, 0.1f, 0));
    };
    struct Fight : Component {
      void onTriggerEnter(BoxCollider& other) override {
        if (!other.gameObject().compareTag("Enemy")) return;
        gameObject().get<RigidBody>()->setKinematic(true);
        other.attachedBody()->setKinematic(true);
      }
    };
    player->add<Fight>();
  });
  e.loadSceneNow(0);
  GameObject* opp = e.findByPath("opp");
  runTicks(e, 4);
  const Vec3 frozenAt = opp->transform().position();
  runTicks(e, 8);
  EXPECT_EQ(gLog, (Log{"3 seg enter oseg2", "3 player enter oseg2", "3 oseg2 enter seg",
                       "3 opp enter seg", "9 seg leave oseg2", "9 player leave oseg2",
                       "9 oseg2 leave seg", "9 opp leave seg"}));
  EXPECT_TRUE(opp->get<RigidBody>()->isKinematic());
  EXPECT_EQ(opp->transform().position(), frozenAt);
  EXPECT_GT(frozenAt.y, 0.0f);  // it had flown before the freeze
}

TEST(Physics, KitePlacedEveryTickGetsSpunByAWallContact) {
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    GameObject* wall = boxObject(en, "wall", Vec3(0.8f, 0, 0), Vec3(0.1f, 4, 4), false);
    wall->setTag("Wall");
    GameObject* kite = boxObject(en, "kite", Vec3(-2, 0, 0), Vec3(0.5f), false);
    RigidBody& body = addBody(kite, false);
    // Game code places the kite every tick and spins it on a wall contact, as the
    // player's kite does.
    struct Spin : Component {
      RigidBody* body = nullptr;
      void onTick() override {
        Vec3 p = transform().position();
        if (p.x < 0.6f) transform().setPosition(p + Vec3(0.1f, 0, 0));
      }
      void onCollisionEnter(const Collision& c) override {
        if (c.gameObject->compareTag("Wall")) body->addRelativeTorque(Vec3(0, 50, 0));
      }
    };
    kite->add<Spin>().body = &body;
  });
  e.loadSceneNow(0);
  GameObject* kite = e.findByPath("kite");
  runTicks(e, 40);
  EXPECT_EQ(std::count_if(gLog.begin(), gLog.end(),
                          [](const std::string& l) { return l.find("kite hit wall") != l.npos; }),
            1);
  RigidBody* body = kite->get<RigidBody>();
  EXPECT_GT(std::abs(body->angularVelocity().y), 0.1f);
  EXPECT_GT(angle(kite->transform().rotation(), identityQuat()), 5.0f);
}

TEST(Physics, GravityDragAndVelocity) {
  Engine e;
  e.addScene("s", [&](Engine& en) {
    addBody(boxObject(en, "falls", Vec3(0), Vec3(1), false), false, true);
    addBody(boxObject(en, "floats", Vec3(5, 0, 0), Vec3(1), false), false, false);
    RigidBody& slow = addBody(boxObject(en, "dragged", Vec3(10, 0, 0), Vec3(1), false), false);
    slow.drag = 3;
    slow.setVelocity(Vec3(0, 0, 6));
  });
  e.loadSceneNow(0);
  runTicks(e, 60);
  // One second of semi-implicit Euler: y = -g dt^2 n(n+1)/2.
  const float expectY = -9.81f / 3600.0f * 60.0f * 61.0f / 2.0f;
  GameObject* falls = e.findByPath("falls");
  EXPECT_NEAR(falls->transform().position().y, expectY, 0.01f);
  EXPECT_NEAR(falls->get<RigidBody>()->velocity().y, -9.81f, 0.01f);
  EXPECT_EQ(e.findByPath("floats")->transform().position(), Vec3(5, 0, 0));
  // Drag shrinks the speed by 1 / (1 + drag dt) each step.
  GameObject* dragged = e.findByPath("dragged");
  EXPECT_NEAR(dragged->get<RigidBody>()->velocity().z, 6 * std::pow(1 / (1 + 3 / 60.0f), 60),
              1e-3f);
  EXPECT_GT(dragged->transform().position().z, 0.5f);
}

TEST(Physics, KinematicSwitchAtRunTime) {
  Engine e;
  e.addScene("s", [&](Engine& en) {
    addBody(boxObject(en, "box", Vec3(0), Vec3(1), false), false, true);
  });
  e.loadSceneNow(0);
  GameObject* box = e.findByPath("box");
  RigidBody& body = *box->get<RigidBody>();
  runTicks(e, 30);
  ASSERT_LT(body.velocity().y, -4.0f);

  body.setKinematic(true);
  EXPECT_TRUE(body.isKinematic());
  EXPECT_EQ(body.velocity(), Vec3(0));
  const Vec3 frozen = box->transform().position();
  body.setVelocity(Vec3(0, 0, 9));  // kept for later, moves nothing now
  runTicks(e, 30);
  EXPECT_EQ(box->transform().position(), frozen);
  box->transform().setPosition(Vec3(3, 0, 0));  // game code moves a frozen body
  runTicks(e, 5);
  EXPECT_EQ(box->transform().position(), Vec3(3, 0, 0));

  body.setKinematic(false);
  runTicks(e, 1);
  EXPECT_GT(box->transform().position().z, 0.1f);  // the velocity set while frozen
  EXPECT_LT(box->transform().position().y, 0.0f);  // and gravity again
  EXPECT_NEAR(body.velocity().y, -9.81f / 60, 1e-4f);
}

TEST(Physics, MovesLandOnTheNextStepAndAKinematicMoverPushes) {
  Engine e;
  e.addScene("s", [&](Engine& en) {
    addBody(boxObject(en, "placed", Vec3(0, 5, 0), Vec3(1), false), false);
    GameObject* pusher = boxObject(en, "pusher", Vec3(-2, 0, 0), Vec3(1), false);
    RigidBody& body = addBody(pusher, true);
    addBody(boxObject(en, "crate", Vec3(0), Vec3(1), false), false);
    pusher->add<OnTick>().fn = [&body, pusher] {
      body.movePosition(pusher->transform().position() + Vec3(0.05f, 0, 0));
    };
  });
  e.loadSceneNow(0);
  GameObject* placed = e.findByPath("placed");
  RigidBody& placedBody = *placed->get<RigidBody>();
  placedBody.movePosition(Vec3(1, 5, 0));
  placedBody.moveRotation(angleAxis(30, kUp));
  EXPECT_EQ(placed->transform().position(), Vec3(0, 5, 0));  // not before the step
  runTicks(e, 1);
  EXPECT_NEAR(glm::distance(placed->transform().position(), Vec3(1, 5, 0)), 0, 1e-5f);
  EXPECT_NEAR(angle(placed->transform().rotation(), angleAxis(30, kUp)), 0, 0.01f);

  runTicks(e, 59);
  GameObject* crate = e.findByPath("crate");
  EXPECT_NEAR(e.findByPath("pusher")->transform().position().x, 1, 1e-4f);
  EXPECT_GT(crate->transform().position().x, 1.5f);  // pushed ahead of the pusher
  EXPECT_GT(crate->get<RigidBody>()->velocity().x, 0.0f);
}

struct TeleportCase {
  const char* name;
  int what;  // 0: the body's object, 1: its parent, 2: a static collider
};

class GameSetPose : public ::testing::TestWithParam<TeleportCase> {};

TEST_P(GameSetPose, ReachesTheWorldBeforeTheNextStep) {
  const TeleportCase& c = GetParam();
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    GameObject* rig = en.create("rig");
    GameObject* body = boxObject(en, "body", Vec3(0), Vec3(1), false, rig);
    addBody(body, false);
    boxObject(en, "zone", Vec3(20, 0, 0), Vec3(1), true);
    rig->add<OnTick>().fn = [&en, &c, n = 0]() mutable {
      if (++n != 3) return;
      GameObject* target = c.what == 0   ? en.findByPath("rig/body")
                           : c.what == 1 ? en.findByPath("rig")
                                         : en.findByPath("zone");
      target->transform().setPosition(c.what == 2 ? Vec3(0) : Vec3(20, 0, 0));
    };
  });
  e.loadSceneNow(0);
  runTicks(e, 4);
  EXPECT_EQ(gLog, (Log{"3 body enter zone", "3 zone enter body"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, GameSetPose,
                         ::testing::Values(TeleportCase{"BodyObject", 0},
                                           TeleportCase{"Ancestor", 1},
                                           TeleportCase{"StaticCollider", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Physics, TorqueSpinsABodyAboutItsOwnAxisForOneStep) {
  Engine e;
  e.addScene("s", [&](Engine& en) {
    GameObject* o = boxObject(en, "top", Vec3(0), Vec3(1), false);
    o->transform().setRotation(angleAxis(90, kRight));  // own up now points along world -z
    addBody(o, false).angularDrag = 0;
  });
  e.loadSceneNow(0);
  GameObject* top = e.findByPath("top");
  RigidBody& body = *top->get<RigidBody>();
  body.addRelativeTorque(Vec3(0, 1, 0));
  runTicks(e, 1);
  Vec3 w = body.angularVelocity();
  ASSERT_GT(glm::length(w), 1e-3f);
  EXPECT_NEAR(glm::dot(glm::normalize(w), top->transform().up()), 1.0f, 1e-4f);
  // Unit cube of mass 1: I = 1/6, so one step of unit torque gives 6/60 rad/s.
  EXPECT_NEAR(glm::length(w), 0.1f, 1e-3f);
  runTicks(e, 30);  // no more torque: it keeps turning at the same rate
  EXPECT_NEAR(glm::length(body.angularVelocity()), glm::length(w), 1e-4f);
  EXPECT_NEAR(glm::dot(glm::normalize(body.angularVelocity()), top->transform().up()), 1.0f, 1e-4f);
}

TEST(Physics, SameInputsGiveTheSameResults) {
  auto run = [] {
    gLog.clear();
    Engine e;
    e.addScene("s", [&](Engine& en) {
      boxObject(en, "floor", Vec3(0, -1, 0), Vec3(20, 1, 20), false);
      boxObject(en, "zone", Vec3(0, 1, 0), Vec3(3, 0.2f, 3), true);
      for (int i = 0; i < 12; ++i) {
        GameObject* o =
            boxObject(en, "b" + std::to_string(i),
                      Vec3(0.3f * (i % 4), 2 + 1.1f * i, 0.2f * (i % 3)), Vec3(0.8f), false);
        o->transform().setRotation(euler(7.0f * i, 11.0f * i, 3.0f * i));
        RigidBody& b = addBody(o, false, true);
        b.setAngularVelocity(Vec3(0.1f * i, 0, 0.2f));
      }
    });
    e.loadSceneNow(0);
    runTicks(e, 180);
    std::string state;
    for (GameObject* o : e.objects()) {
      Vec3 p = o->transform().position();
      Quat q = o->transform().rotation();
      for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) {
        char bits[32];
        std::snprintf(bits, sizeof bits, "%a,", static_cast<double>(f));  // exact
        state += bits;
      }
    }
    return std::make_pair(state, gLog);
  };
  auto a = run();
  auto b = run();
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
  EXPECT_FALSE(a.second.empty());
  // And the same bits in the browser build (these tests run under node too): a shared
  // match replays there.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : a.first) h = (h ^ c) * 1099511628211ull;
  EXPECT_EQ(h, 5005038259169593785ull) << a.first;
}

TEST(Physics, SpinTurnsByTheAngularVelocityAndAngularDragSlowsIt) {
  Engine e;
  e.addScene("s", [&](Engine& en) {
    addBody(boxObject(en, "slow", Vec3(0), Vec3(1), false), false).angularDrag = 0;
    addBody(boxObject(en, "fast", Vec3(10, 0, 0), Vec3(1), false), false).angularDrag = 0;
    RigidBody& damped = addBody(boxObject(en, "damped", Vec3(20, 0, 0), Vec3(1), false), false);
    damped.angularDrag = 3;
  });
  e.loadSceneNow(0);
  e.findByPath("slow")->get<RigidBody>()->setAngularVelocity(Vec3(0, 1.2f, 0));
  e.findByPath("fast")->get<RigidBody>()->setAngularVelocity(Vec3(0, 0, 400));
  e.findByPath("damped")->get<RigidBody>()->setAngularVelocity(Vec3(0, 1, 0));
  runTicks(e, 10);
  const Quat slow = e.findByPath("slow")->transform().rotation();
  EXPECT_NEAR(angle(slow, identityQuat()), 1.2f * 10 / 60 * kRad2Deg, 1e-3f);
  EXPECT_NEAR(std::abs(slow.y), std::sin(0.1f), 1e-5f);  // about +y only
  EXPECT_NEAR(std::abs(slow.w), std::cos(0.1f), 1e-5f);
  // 400 rad/s is over a turn a step: the turn is limited and stays a rotation.
  const Quat fast = e.findByPath("fast")->transform().rotation();
  EXPECT_NEAR(glm::length(fast), 1.0f, 1e-5f);
  EXPECT_NEAR(std::abs(fast.z), std::sqrt(1 - fast.w * fast.w), 1e-5f);
  EXPECT_NEAR(glm::length(e.findByPath("damped")->get<RigidBody>()->angularVelocity()),
              std::pow(1 / (1 + 3 / 60.0f), 10), 1e-4f);
}

TEST(Physics, SceneLoadEmptiesTheWorld) {
  gLog.clear();
  Engine e;
  e.addScene("s", [&](Engine& en) {
    boxObject(en, "zone", Vec3(0), Vec3(2), true);
    GameObject* kite = en.create("kite");
    kite->add<ContactLog>();
    addBody(kite, false);
    boxObject(en, "seg", Vec3(0), Vec3(1), false, kite);
  });
  e.addScene("empty", [](Engine&) {});
  e.loadSceneNow(0);
  EXPECT_EQ(e.physics().colliderCount(), 2u);
  runTicks(e, 2);
  e.loadSceneNow(1);
  EXPECT_EQ(e.physics().colliderCount(), 0u);
  runTicks(e, 2);
  e.loadSceneNow(0);
  runTicks(e, 1);
  EXPECT_EQ(gLog, (Log{"1 zone enter seg", "1 seg enter zone", "1 kite enter zone",
                       "5 zone enter seg", "5 seg enter zone", "5 kite enter zone"}));
}

TEST(Physics, BadMassIsAClearErrorAndTheBodyStillMoves) {
  std::vector<std::string> errors;
  log::setQuiet(true);
  log::setSink([&](log::Level l, const std::string& line) {
    if (l == log::Level::kError) errors.push_back(line);
  });
  {
    Engine e;
    e.addScene("s", [&](Engine& en) {
      RigidBody& b = addBody(en.create("heavyless"), false, true);
      b.mass = 0;
    });
    e.loadSceneNow(0);
    runTicks(e, 10);
    EXPECT_LT(e.findByPath("heavyless")->transform().position().y, 0.0f);
  }
  log::setSink({});
  log::setQuiet(false);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("heavyless"), std::string::npos);
}

}  // namespace
