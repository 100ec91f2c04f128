#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"

using namespace eng;

namespace {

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
  gCalls.clear();
  e.runFrame();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.start", "b.start", "a.tick", "b.tick",
                                              "a.update", "b.update", "a.late", "b.late"}));
}

TEST(Engine, TimeScaleZeroStopsTicksAndGameWaitsButNotUpdates) {
  gCalls.clear();
  Engine e;
  e.addScene("s", [](Engine& en) { addRecorder(en.create("a"), "a"); });
  e.loadSceneNow(0);
  Component* owner = e.findObjectOfType<Recorder>();
  int fired = 0;
  e.after(owner, 0.5, [&] { ++fired; });
  e.runFrame();
  e.setTimeScale(0);
  gCalls.clear();
  for (int i = 0; i < 120; ++i) e.runFrame();
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.tick"), 0);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.update"), 120);
  EXPECT_EQ(e.deltaTime(), 0.0f);
  e.setTimeScale(1);
  for (int i = 0; i < 30; ++i) e.runFrame();
  EXPECT_EQ(fired, 1);
}

TEST(Engine, StubStoreRoundTrip) {
  Engine e;
  e.store().setInt("Score", 5);
  EXPECT_EQ(e.store().getInt("Score"), 5);
  EXPECT_EQ(e.store().getInt("Missing", 7), 7);
}
