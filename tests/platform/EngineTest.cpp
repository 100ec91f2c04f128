/*
 * Steps small scenes through Engine frame by frame and checks hook order, game time, destruction,
 * scene loads and searches, then the maths, transforms, widgets and log beside them. Scenes are
 * added with addScene, built by loadSceneNow and advanced with runFrame, whose default step is
 * 1/60 s. Recorder components append their hook calls to the shared gCalls, so a test that reads
 * the list clears it first. Two of the Transform tests compare kept results exactly with results
 * that never went through the same reads, because a stale value can be off by very little.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "support/TempFolder.h"

using namespace eng;

namespace {

// One list for all recorders, so that the order between objects shows as well as the order within
// one.
std::vector<std::string> gCalls;

class Recorder : public Component {
 public:
  std::string id;
  void onAwake() override { gCalls.push_back(id + ".awake"); }
  void onEnable() override { gCalls.push_back(id + ".enable"); }
  void onStart() override { gCalls.push_back(id + ".start"); }
  void onTick() override { gCalls.push_back(id + ".tick"); }
  void onUpdate() override { gCalls.push_back(id + ".update"); }
  void onLateUpdate() override { gCalls.push_back(id + ".late"); }
  void onDisable() override { gCalls.push_back(id + ".disable"); }
  void onDestroy() override { gCalls.push_back(id + ".destroy"); }
};

// The id is set after the component is added. In a scene builder that is early enough, because
// awakes wait until the builder is done, and entries such as "a.awake" depend on it.
Recorder& addRecorder(GameObject* o, const std::string& id) {
  auto& r = o->add<Recorder>();
  r.id = id;
  return r;
}

}  // namespace

TEST(Engine, LifeCycleOrderInSceneAndFrame) {
  gCalls.clear();
  Engine e;
  e.addScene("s", [](Engine& en) {
    addRecorder(en.create("a"), "a");
    addRecorder(en.create("b"), "b");
  });
  e.loadSceneNow(0);
  // Every awake of the scene comes before any first-frame hook.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.awake", "b.awake", "a.enable", "b.enable"}));
  // Separates what the load called from what the first frame calls.
  gCalls.clear();
  e.runFrame();
  // Each hook goes through all components before the next hook begins, so b starts before a ticks.
  // One frame of 1/60 s at normal speed is enough for one tick.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.start", "b.start", "a.tick", "b.tick", "a.update",
                                              "b.update", "a.late", "b.late"}));
}

TEST(Engine, TimeScaleZeroStopsTicksAndGameWaitsButNotUpdates) {
  gCalls.clear();
  Engine e;
  e.addScene("s", [](Engine& en) { addRecorder(en.create("a"), "a"); });
  e.loadSceneNow(0);
  Component* owner = e.findObjectOfType<Recorder>();
  int fired = 0;
  // Measured in game time, so the pause below has to hold it back.
  e.after(owner, 0.5, [&] { ++fired; });
  e.runFrame();
  e.setTimeScale(0);
  gCalls.clear();
  // Two seconds of real frames, four times the wait. Updates must run in each of them, with a
  // delta time of 0, while ticks and the delayed call stand still.
  for (int i = 0; i < 120; ++i) e.runFrame();
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.tick"), 0);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.update"), 120);
  EXPECT_EQ(e.deltaTime(), 0.0f);
  e.setTimeScale(1);
  // With the one frame before the pause this makes 31/60 s of game time, just past the half
  // second.
  for (int i = 0; i < 30; ++i) e.runFrame();
  EXPECT_EQ(fired, 1);
}

namespace {

// Notes the frames in which its routine resumes. The routine is started with the component as its
// owner, which is what ties its life to the object's. The builder has to set resumedAt before the
// first frame.
class Waiter : public Component {
 public:
  std::vector<int64_t>* resumedAt = nullptr;
  void onStart() override { gameObject().engine().startRoutine(this, run()); }
  Routine run() {
    co_await WaitSeconds{1.0};
    resumedAt->push_back(gameObject().engine().frameCount());
    co_await NextFrame{};
    resumedAt->push_back(gameObject().engine().frameCount());
  }
};

// Asks for the destruction once, from inside an update pass, and notes whether the object can
// still be used straight after. The pointer is then cleared, since the object is gone once the
// pass is over.
class DestroyInUpdate : public Component {
 public:
  GameObject* victim = nullptr;
  bool sawAliveAfterRequest = false;
  void onUpdate() override {
    if (!victim) return;
    gameObject().engine().destroy(victim);
    sawAliveAfterRequest = !victim->name().empty();  // still a valid object this step
    victim = nullptr;
  }
};

}  // namespace

TEST(Engine, RoutineWaitsInGameTimeAndEndsWithItsOwner) {
  std::vector<int64_t> resumed;
  Engine e;
  // Both routines write to the same list, so a resume of b would show up as extra entries beside
  // a's.
  e.addScene("s", [&](Engine& en) {
    en.create("a")->add<Waiter>().resumedAt = &resumed;
    en.create("b")->add<Waiter>().resumedAt = &resumed;
  });
  e.loadSceneNow(0);
  e.runFrame();  // frame 1: both start waiting for 1 s
  GameObject* b = e.findByPath("b");
  ASSERT_NE(b, nullptr);
  b->setActive(false);  // its routine ends with it
  // Runs to frame 71, well past the last expected resume.
  for (int i = 0; i < 70; ++i) e.runFrame();
  // Started in frame 1 at game time 1/60; 1 s later is frame 61; then one frame more.
  EXPECT_EQ(resumed, (std::vector<int64_t>{61, 62}));
  // Neither the routine that finished nor the one cut short may stay on the engine's list.
  EXPECT_EQ(e.pendingRoutineCount(), 0u);
}

TEST(Engine, DelayedCallDiesWithItsOwner) {
  Engine e;
  e.addScene("s", [](Engine& en) { addRecorder(en.create("a"), "a"); });
  e.loadSceneNow(0);
  int fired = 0;
  e.after(e.findObjectOfType<Recorder>(), 0.1, [&] { ++fired; });
  // Requested before the 0.1 s has passed. The 20 frames that follow last a third of a second, so
  // the call would have fired if it had outlived its owner.
  e.destroy(e.findByPath("a"));
  for (int i = 0; i < 20; ++i) e.runFrame();
  EXPECT_EQ(fired, 0);
}

TEST(Engine, DestroyIsAppliedAfterTheStepAndRefsTurnNull) {
  gCalls.clear();
  Engine e;
  e.addScene("s", [](Engine& en) {
    // The victim is created before the killer, so its update comes first in the pass. That is why
    // one update is expected although it is destroyed in the same frame.
    GameObject* victim = en.create("victim");
    addRecorder(victim, "v");
    en.create("child", victim);
    en.create("killer")->add<DestroyInUpdate>().victim = victim;
  });
  e.loadSceneNow(0);
  // A Ref turns null when its object goes, which a plain pointer could not show.
  Ref<GameObject> victim(e.findByPath("victim"));
  e.runFrame();
  EXPECT_TRUE(e.findObjectOfType<DestroyInUpdate>()->sawAliveAfterRequest);
  EXPECT_FALSE(victim);
  // Children go with their parent.
  EXPECT_EQ(e.findByPath("victim/child"), nullptr);
  // Updated in the frame it was destroyed (it came first), then disabled and destroyed.
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "v.update"), 1);
  // Destruction is applied between the update and late update passes, so the victim does not reach
  // the second.
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "v.late"), 0);
  EXPECT_EQ(gCalls.back(), "v.destroy");
}

TEST(Engine, SceneLoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  Engine e;
  int builds1 = 0;
  e.addScene("zero", [](Engine& en) {
    GameObject* keep = en.create("keeper");
    en.keepOnLoad(keep);
    en.create("local");
  });
  e.addScene("one", [&](Engine& en) {
    ++builds1;
    en.create("fresh");
  });
  e.loadSceneNow(0);
  e.store().setInt("written", 1);
  // Only a request: the scene index and the local object are checked as unchanged until the frame
  // has run.
  e.loadScene(1);
  EXPECT_EQ(e.sceneIndex(), 0);
  EXPECT_NE(e.findByPath("local"), nullptr);
  e.runFrame();
  EXPECT_EQ(e.sceneIndex(), 1);
  EXPECT_EQ(e.sceneName(), "one");
  // The builder runs once, when the load takes effect and not also when it is asked for.
  EXPECT_EQ(builds1, 1);
  EXPECT_EQ(e.findByPath("local"), nullptr);
  EXPECT_NE(e.findByPath("keeper"), nullptr);
  EXPECT_NE(e.findByPath("fresh"), nullptr);
  // The error line is expected here, so it is kept off the console.
  log::setQuiet(true);
  e.loadScene(7);  // no such scene: an error line, nothing else
  log::setQuiet(false);
  EXPECT_FALSE(e.sceneLoadPending());
}

TEST(Engine, InactiveObjectsWakeWhenActivated) {
  gCalls.clear();
  Engine e;
  e.addScene("s", [](Engine& en) {
    GameObject* p = en.create("panel");
    addRecorder(en.create("inner", p), "i");
    // Switched off inside the builder, before any awake has run. The recorder therefore gets no
    // hook at all, not even awake, until the panel is shown.
    p->setActive(false);
  });
  e.loadSceneNow(0);
  e.runFrame();
  EXPECT_TRUE(gCalls.empty());
  e.findByPath("panel")->setActive(true);
  e.runFrame();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"i.awake", "i.enable", "i.start", "i.tick",
                                              "i.update", "i.late"}));
  gCalls.clear();
  e.findByPath("panel")->setActive(false);
  // Disable comes at once, without a frame, and nothing is destroyed.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"i.disable"}));
}

// Hook passes and tag searches work from lists kept up to date, not walks over every
// object: what comes, goes, moves and changes must still show in creation order.
TEST(Engine, HookPassesAndTagSearchesFollowTheSceneAsItChanges) {
  gCalls.clear();
  Engine e;
  e.addScene("s", [](Engine& en) {
    addRecorder(en.create("a"), "a");
    addRecorder(en.create("b"), "b");
    en.create("shelf")->setActive(false);
  });
  e.loadSceneNow(0);
  GameObject* a = e.findByPath("a");
  GameObject* b = e.findByPath("b");
  GameObject* shelf = e.findByPath("shelf");
  // Runs one frame and returns the ids whose update ran, in order. The 7 is the length of
  // ".update", so "a2.update" gives "a2".
  auto updates = [&] {
    gCalls.clear();
    e.runFrame();
    std::vector<std::string> out;
    for (const std::string& c : gCalls)
      if (c.size() > 7 && c.compare(c.size() - 7, 7, ".update") == 0)
        out.push_back(c.substr(0, c.size() - 7));
    return out;
  };
  EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b"}));
  // Created in a running scene, after its load, and still expected in the very next update pass.
  GameObject* c = e.create("c");
  addRecorder(c, "c");
  Recorder& a2 = addRecorder(a, "a2");  // joins an earlier object: runs in its place
  EXPECT_EQ(updates(), (std::vector<std::string>{"a", "a2", "b", "c"}));
  a2.setEnabled(false);
  EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b", "c"}));
  a2.setEnabled(true);
  b->transform().setParent(&shelf->transform());  // under an inactive parent: quiet
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(updates(), (std::vector<std::string>{"a", "a2", "c"}));
  // Back in place between a2 and c: the order follows creation and neither the time of waking nor
  // the new parent.
  shelf->setActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_EQ(updates(), (std::vector<std::string>{"a", "a2", "b", "c"}));
  b->transform().setParent(nullptr);
  // Requested between frames, so neither a nor a2 gets an update in the next one.
  e.destroy(a);
  EXPECT_EQ(updates(), (std::vector<std::string>{"b", "c"}));

  c->setTag("Mark");
  EXPECT_EQ(e.findWithTag("Mark"), c);
  b->setTag("Mark");
  EXPECT_EQ(e.findWithTag("Mark"), b) << "the first in creation order, not in tagging order";
  EXPECT_EQ(e.findAllWithTag("Mark"), (std::vector<GameObject*>{b, c}));
  // Inactive objects are passed over, so the search falls through to c.
  b->setActive(false);
  EXPECT_EQ(e.findWithTag("Mark"), c);
  c->setTag("Other");
  EXPECT_EQ(e.findWithTag("Mark"), nullptr);
  EXPECT_EQ(e.findWithTag("Other"), c);
  e.destroy(c);
  // The tag search may find the object until a frame has applied the destruction.
  e.runFrame();
  EXPECT_EQ(e.findWithTag("Other"), nullptr);
  // The tag of an object that was never given one. Of the others, a and c are destroyed and b is
  // inactive with another tag, so only the shelf is left.
  EXPECT_EQ(e.findWithTag("Untagged"), shelf);
}

TEST(Engine, FindByPathAndUniqueName) {
  Engine e;
  e.addScene("s", [](Engine& en) {
    GameObject* a = en.create("Canvas");
    GameObject* p = en.create("PauseMenu", a);
    en.create("MenuPress", p);
    GameObject* g = en.create("GameOverMenu", a);
    en.create("MenuPress", g);
  });
  e.loadSceneNow(0);
  std::string why;
  // Two objects share the name MenuPress. The full path tells them apart, and so does the shorter
  // path in the next check, whose parent name is enough.
  EXPECT_EQ(e.findByPath("Canvas/PauseMenu/MenuPress")->parent()->name(), "PauseMenu");
  EXPECT_EQ(e.findByPath("GameOverMenu/MenuPress")->parent()->name(), "GameOverMenu");
  // The bare name fits both, so the search returns null and gives the reason instead of picking
  // one.
  EXPECT_EQ(e.findByPath("MenuPress", &why), nullptr);
  EXPECT_NE(why.find("not unique"), std::string::npos);
  EXPECT_EQ(e.findByPath("Nope", &why), nullptr);
}

TEST(Engine, TicksFollowScaledTimeAndAreCapped) {
  Engine e;
  e.addScene("s", [](Engine&) {});
  e.loadSceneNow(0);
  e.setTimeScale(0.5f);
  for (int i = 0; i < 60; ++i) e.runFrame();
  // 60 frames at half speed are half a second of game time, which at 1/60 s a tick makes 30 ticks.
  EXPECT_EQ(e.tickCount(), 30);
  e.setTimeScale(1);
  // A full second would be 60 ticks at this speed, but the cap limits what one frame may catch up.
  e.runFrame(1.0);  // a long stall runs at most a handful of ticks
  EXPECT_EQ(e.tickCount(), 30 + Engine::kMaxTicksPerFrame);
}

TEST(Engine, HeadlessClockRunsWithRealFrameTimeAndStopsAtItsEnds) {
  eng::Engine e;
  eng::DeviceServices& clock = e.device();
  clock.setClock(1000);
  e.setTimeScale(0);  // the clock is real time: a paused game does not stop it
  for (int i = 0; i < 60; ++i) e.runFrame();
  // 60 frames make one second, or ten million clock ticks. The tolerance of 1 allows for rounding
  // of the 1/60 s steps.
  EXPECT_NEAR(static_cast<double>(clock.localClockTicks()), 1000 + 1e7, 1);

  clock.setClock(5);
  // 5 - 100 would fall below zero, which an unsigned count cannot hold, so the clock stops at 0.
  clock.moveClock(-100);
  EXPECT_EQ(clock.localClockTicks(), 0u);
  clock.moveClock(10);  // from where it stopped, not from -95
  EXPECT_EQ(clock.localClockTicks(), 10u);
  // The last second of the year 9999 still has to be taken as it is.
  const uint64_t lastSecond = eng::localTicksOf(9999, 12, 31, 23, 59, 59);
  clock.setClock(lastSecond);
  EXPECT_EQ(clock.localClockTicks(), lastSecond);
}

TEST(Math, RotationHelpers) {
  // A quarter turn about up takes forward to right in these axes.
  Vec3 r = angleAxis(90, kUp) * kForward;
  EXPECT_NEAR(r.x, 1, 1e-5);
  EXPECT_NEAR(r.z, 0, 1e-5);
  EXPECT_NEAR(signedAngle(kForward, kRight, kUp), 90, 1e-3);
  // The same two directions the other way round give the opposite sign.
  EXPECT_NEAR(signedAngle(kRight, kForward, kUp), -90, 1e-3);
  // A zero vector has no direction, so the angle is defined as 0 and must not come out as NaN.
  EXPECT_EQ(signedAngle(Vec3(0), kRight, kUp), 0);
  // Looks halfway between forward and right, so x is the square root of one half, and up stays up.
  Quat look = lookRotation(Vec3(1, 0, 1), kUp);
  Vec3 f = look * kForward;
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR((look * kUp).y, 1, 1e-5);
  Quat q = rotateTowards(identityQuat(), angleAxis(90, kUp), 30);
  EXPECT_NEAR(angle(identityQuat(), q), 30, 1e-2);
  // The target is 10 degrees away and the limit is 30, so the result has to be the target itself,
  // without overshoot.
  EXPECT_EQ(rotateTowards(identityQuat(), angleAxis(10, kUp), 30), angleAxis(10, kUp));
  Vec3 vel(0);
  Vec3 p(0);
  // Ten seconds of steps, over thirty times the smoothing time, so the point has settled.
  for (int i = 0; i < 600; ++i) p = smoothDamp(p, Vec3(10, 0, 0), vel, 0.3f, 1.0f / 60);
  EXPECT_NEAR(p.x, 10, 1e-3);
  // A time step of 0 is what a paused game gives, and the value must then stay exactly where it
  // is.
  Vec3 still = smoothDamp(Vec3(1), Vec3(5), vel, 0.3f, 0);
  EXPECT_EQ(still, Vec3(1));
}

TEST(Transform, RotateAroundKeepsDistanceAndChildFollowsParent) {
  Engine e;
  GameObject* a = e.create("a");
  GameObject* b = e.create("b", a);
  a->transform().setPosition({0, 0, 10});
  b->transform().setLocalPosition({1, 0, 0});
  // The quarter turn takes (0, 0, 10) to (10, 0, 0). It turns the object as well, so the child's
  // offset of 1 along x ends up along negative z, at (10, 0, -1).
  a->transform().rotateAround(Vec3(0), kUp, 90);
  EXPECT_NEAR(glm::length(a->transform().position()), 10, 1e-4);
  EXPECT_NEAR(a->transform().position().x, 10, 1e-4);
  Vec3 bp = b->transform().position();
  EXPECT_NEAR(bp.x, 10, 1e-4);
  EXPECT_NEAR(bp.z, -1, 1e-4);
  // A world position set on a child goes through the moved and turned parent and back, hence the
  // small tolerance.
  b->transform().setPosition({3, 4, 5});
  EXPECT_NEAR(glm::length(b->transform().position() - Vec3(3, 4, 5)), 0, 1e-4);
}

// World values are cached: a tree read after every change must end bit for bit where an
// identical tree that was never read ends.
TEST(Transform, CachedWorldValuesFollowEveryChangeAbove) {
  Engine e;
  struct Tree {
    Transform *top, *mid, *leaf, *other;
  };
  auto build = [&](const std::string& n) {
    GameObject* top = e.create(n);
    GameObject* mid = e.create("mid", top);
    GameObject* leaf = e.create("leaf", mid);
    GameObject* other = e.create(n + " other");
    leaf->transform().setLocalPosition({1, 2, 3});
    return Tree{&top->transform(), &mid->transform(), &leaf->transform(), &other->transform()};
  };
  Tree seen = build("seen"), unseen = build("unseen");
  // The order matters: other moves while it is still unrelated to the leaf, then becomes its
  // ancestor, and is then scaled. A cache that is cleared only for current children has to cope
  // with each of these cases.
  const std::vector<std::function<void(Tree&)>> steps = {
      [](Tree& t) {
        t.top->setPosition({5, 0, 0});
      },
      [](Tree& t) { t.top->rotateWorld(kUp, 30); },
      [](Tree& t) {
        t.mid->setLocalScale({2, 1, 0.5f});
      },
      [](Tree& t) { t.mid->setLocalRotation(angleAxis(45, kRight)); },
      [](Tree& t) {
        t.other->setPosition({0, 7, 0});
      },
      [](Tree& t) { t.mid->setParent(t.other, false); },
      [](Tree& t) {
        t.other->setLocalScale({3, 3, 3});
      },
      [](Tree& t) {
        t.leaf->setPosition({1, 1, 1});
      },
  };
  // Every other time only the leaf's position, so that nothing above it is read first.
  auto read = [](const Tree& t, bool all) {
    (void)t.leaf->position();
    if (!all) return;
    for (const Transform* x : {t.top, t.mid, t.leaf, t.other}) {
      (void)x->position();
      (void)x->rotation();
      (void)x->lossyScale();
    }
  };
  auto same = [](Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto& step = steps[i];
    read(seen, i % 2 == 1);
    step(seen);
    // The same change on the tree that the loop does not read, so its world values are first asked
    // for by the test after the last step.
    step(unseen);
    // transformPoint is never cached, and of the origin it is the position exactly.
    EXPECT_TRUE(same(seen.leaf->position(), seen.leaf->transformPoint(Vec3(0)))) << "step " << i;
  }
  EXPECT_TRUE(same(seen.leaf->position(), unseen.leaf->position()));
  EXPECT_TRUE(same(seen.leaf->lossyScale(), unseen.leaf->lossyScale()));
  EXPECT_EQ(seen.leaf->rotation(), unseen.leaf->rotation());
  EXPECT_TRUE(same(seen.mid->position(), unseen.mid->position()));
}

namespace {

// A transform's world rotation and the inverse of its pose on a point, worked out from
// the local values alone, in the order Transform works them out.
Quat uncachedRotation(const Transform* t) {
  // Multiplies from the root down. Float products depend on grouping, so a different order could
  // differ in the last bits and fail the exact comparison.
  return t->parent() ? uncachedRotation(t->parent()) * t->localRotation() : t->localRotation();
}
// Undoes the outermost parent first, then this transform's own position, rotation and scale. An
// axis with scale 0 cannot be undone and gives 0 instead of a division by zero, while a scale of 2
// turns 6 into 3.
Vec3 uncachedInversePoint(const Transform* t, Vec3 w) {
  Vec3 p = t->parent() ? uncachedInversePoint(t->parent(), w) : w;
  p = glm::inverse(t->localRotation()) * (p - t->localPosition());
  const Vec3 s = t->localScale();
  return Vec3(s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0);
}
// Compares bytes, so even a change from 0 to -0 counts as a difference.
template <typename T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// The kept inverses behind setRotation and inverseTransformPoint never go stale: a sweep
// of changes anywhere in a small tree, each result checked to the bit.
TEST(Transform, KeptInversesMatchUncachedMathsThroughChanges) {
  Engine e;
  Transform* top = &e.create("top")->transform();
  Transform* mid = &e.create("mid", &top->gameObject())->transform();
  Transform* leaf = &e.create("leaf", &mid->gameObject())->transform();
  Transform* other = &e.create("other")->transform();
  const std::vector<Transform*> all = {top, mid, leaf, other};
  // A fixed seed repeats the same sweep on each run, so a step number from a failure can be
  // reproduced.
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> any(-2, 2);
  auto vec = [&] { return Vec3(any(rng), any(rng), any(rng)); };
  auto turn = [&] { return angleAxis(any(rng) * 90, vec()); };
  for (int step = 0; step < 300; ++step) {
    Transform* t = all[rng() % all.size()];
    switch (rng() % 6) {
      case 0: {
        const Quat q = turn();
        // A world rotation is stored relative to the parent, so the parent's own rotation is
        // undone first. The reference reads only local values and leaves no cache filled before
        // the call under test.
        const Quat want =
            glm::normalize(t->parent() ? glm::inverse(uncachedRotation(t->parent())) * q : q);
        t->setRotation(q);
        ASSERT_TRUE(sameBits(t->localRotation(), want)) << "step " << step;
        break;
      }
      case 1: {
        const Vec3 p = vec();
        // The local position is the world point seen from the parent. A root has no parent, so the
        // point is taken as it is.
        const Vec3 want = t->parent() ? uncachedInversePoint(t->parent(), p) : p;
        t->setPosition(p);
        ASSERT_TRUE(sameBits(t->localPosition(), want)) << "step " << step;
        break;
      }
      case 2:
        t->setLocalRotation(turn());
        break;
      case 3:
        // Draws lie between -2 and 2, so each scale lies between 0 and 2: it may come close to
        // zero but does not turn negative.
        t->setLocalScale(Vec3(1) + 0.5f * vec());
        break;
      case 4:
        // Only mid changes parent, between the two roots, and takes leaf with it, so no cycle can
        // arise. The random flag covers both ways of setting a parent.
        mid->setParent(mid->parent() == top ? other : top, rng() % 2 == 0);
        break;
      default:
        t->setLocalPosition(vec());
        break;
    }
    // Reading everything, one point of one transform or nothing leaves different caches.
    const unsigned reads = rng() % 3;
    for (const Transform* x : all) {
      // A draw of 2 reads nothing, 1 reads one inverse point of the transform drawn for this step,
      // and 0 reads the inverse point and the rotation of all four.
      if (reads == 2 || (reads == 1 && x != t)) continue;
      const Vec3 w = vec();
      ASSERT_TRUE(sameBits(x->inverseTransformPoint(w), uncachedInversePoint(x, w))) << step;
      if (reads == 0) {
        ASSERT_TRUE(sameBits(x->rotation(), uncachedRotation(x))) << step;
      }
    }
  }
}

TEST(Widgets, ButtonsSlidersAndText) {
  Engine e;
  GameObject* o = e.create("b");
  auto& b = o->add<Button>();
  int clicks = 0;
  b.onClick.subscribe([&] { ++clicks; });
  EXPECT_TRUE(b.click());
  b.interactable = false;
  EXPECT_FALSE(b.click());
  // Switched back on so that the next refusal can only come from the inactive object.
  b.interactable = true;
  o->setActive(false);
  EXPECT_FALSE(b.click());
  EXPECT_EQ(clicks, 1);

  auto& s = e.create("s")->add<Slider>();
  s.maxValue = 150;
  s.setValue(100);
  // 100 - 200 is below the range, so the slider stops at 0.
  s.setValue(s.value() - 200);
  EXPECT_EQ(s.value(), 0);

  struct Case {
    std::string in;
    size_t max;
    std::string out;
  };
  // A limit of 0 means no limit. The limit counts characters and not bytes: three characters of
  // three bytes each, cut to 2, leave six bytes. Invalid bytes and line breaks are dropped. The
  // literal "ab\xff" is split from "cd" because the compiler would read c and d as further hex
  // digits.
  for (const Case& c :
       std::vector<Case>{{"Asha", 0, "Asha"},
                         {"\xc3\xa9t\xc3\xa9", 0, "\xc3\xa9t\xc3\xa9"},
                         {"ab\xff"
                          "cd",
                          0, "abcd"},
                         {"line\nbreak", 0, "linebreak"},
                         {"\xe2\x9c\x88\xe2\x9c\x88\xe2\x9c\x88", 2, "\xe2\x9c\x88\xe2\x9c\x88"},
                         {"\xc0\xaf", 0, ""}})  // overlong form refused
    EXPECT_EQ(sanitizeUtf8(c.in, c.max), c.out) << c.in;

  RichLabel rl;
  // Plain text, such as a player's name, must show its angle brackets as typed, whereas markup
  // assigned straight to text is interpreted and leaves only "red".
  rl.setPlainText("<b>Bold</b> & co");
  EXPECT_EQ(rl.visibleText(), "<b>Bold</b> & co");
  rl.text = "<color=#ff0000>red</color>";
  EXPECT_EQ(rl.visibleText(), "red");
}

TEST(Log, EveryMessageIsOneLineInTheFile) {
  TempFolder tmp;
  const std::string path = (tmp / "one-line.log").string();
  log::setQuiet(true);
  log::openFile(path);
  const char kMessage[] = "store p.db: disk I/O error\nsecond line\r\0 and \x1b[2J";
  // The length is given because the message holds a zero byte, at which a plain C string would
  // end. The -1 leaves out the terminator.
  log::error(std::string(kMessage, sizeof kMessage - 1));
  log::info("name \"Ana\tLee\"");
  // Closed before it is read, so that both lines are in the file.
  log::closeFile();
  log::setQuiet(false);
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::vector<std::string> lines;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) lines.push_back(buf);
  std::fclose(f);
  ASSERT_EQ(lines.size(), 2u);
  // The newline, carriage return, zero byte and escape character are written as visible text, and
  // the only real newline is the one that ends the line. The tab and the quotes in the next
  // message pass through unchanged.
  EXPECT_EQ(lines[0], "[error] store p.db: disk I/O error\\nsecond line\\r\\x00 and \\x1b[2J\n");
  EXPECT_EQ(lines[1], "[info] name \"Ana\tLee\"\n");
}

// A path not found from a root is the unique active object whose full path ends with it,
// as a string: names may hold slashes or be empty. Swept over three-object chains against
// that rule spelled out.
TEST(Engine, PathFromBelowTheRootsMatchesTheEndOfTheFullPath) {
  // Names with a slash make one object look like two levels of a path, and empty names put two
  // slashes side by side. The three loops build 125 chains from them.
  const std::vector<std::string> names = {"a", "b", "a/b", "", "/a"};
  for (const std::string& top : names)
    for (const std::string& mid : names)
      for (const std::string& leaf : names) {
        Engine e;
        e.addScene("s", [&](Engine& en) { en.create(leaf, en.create(mid, en.create(top))); });
        e.loadSceneNow(0);
        // The rule in its plainest form, slow but easy to check. The leading slash makes a match
        // begin at a separator, so "a/b" fits the end of "b/a/b". Two or more matches count as not
        // found.
        auto byRule = [&](const std::string& path) -> GameObject* {
          GameObject* found = nullptr;
          int hits = 0;
          for (GameObject* o : e.objects()) {
            const std::string full = o->path(), suffix = "/" + path;
            if (full.size() > suffix.size() &&
                full.compare(full.size() - suffix.size(), suffix.size(), suffix) == 0) {
              found = o;
              ++hits;
            }
          }
          return hits == 1 ? found : nullptr;
        };
        for (const std::string& a : names)
          for (const char* b : {"a", "b", ""}) {
            const std::string path = a + "/" + b;
            GameObject* root = e.roots()[0];
            // The path is split at its first slash. If the part before it names the root and the
            // rest leads on from there, the search from the root answers first and the suffix rule
            // does not apply.
            if (root->name() == path.substr(0, path.find('/')) &&
                root->findPath(path.substr(path.find('/') + 1)))
              continue;  // found from the root first, another rule
            EXPECT_EQ(e.findByPath(path), byRule(path))
                << "'" << path << "' in '" << top << "' > '" << mid << "' > '" << leaf << "'";
          }
      }
}
