// The shipped replays, run in-process with the flags their first line names: a career
// level won from a fresh store, and a whole timed match. Then a determinism check: the
// same scripted level from the same seed ends in the same store and the same scene.
// The scripts play against the world's flight: when its kites are retuned, a script may
// need its frames moved.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayScript.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "scenes/Scenes.h"
#include "support/GameRuns.h"
#include "support/MiniJson.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using gameruns::kReplays;

class FightReplay : public ::testing::Test {
 protected:
  void SetUp() override { eng::log::setQuiet(true); }
  void TearDown() override { eng::log::setQuiet(false); }

  // Plays a shipped script on a fresh store and returns the dump of its last frame.
  testjson::Value play(const std::string& name, int frames) {
    const fs::path script = kReplays / name;
    std::vector<std::string> args = gameruns::recordedFlags(script);
    for (const std::string& a :
         {std::string("--headless"), std::string("--frames"), std::to_string(frames),
          std::string("--store"), (dir_ / "p.db").string(), std::string("--script"),
          script.string(), std::string("--dump"), (dir_ / "end.json").string()})
      args.push_back(a);
    std::string err;
    EXPECT_EQ(gameruns::run(args, err), 0) << err;
    return gameruns::dump(dir_ / "end.json");
  }

  TempFolder tmp_;
  const fs::path dir_ = tmp_.path();
};

}  // namespace

TEST_F(FightReplay, CareerLevelZeroIsWonFromAFreshStoreAndNextOpensTheLevelList) {
  const testjson::Value d = play("career_level0.txt", 560);
  EXPECT_EQ(d["scene"]["index"].n, kites::kMenuScene);
  const auto& ints = d["store"]["ints"];
  EXPECT_EQ(ints["TotalKiteCut"].n, 1);
  EXPECT_EQ(ints["UnlockedLevel"].n, 1);
  EXPECT_EQ(ints["TutorialWatched"].n, 1);
  EXPECT_EQ(ints["Score"].n, 10) << "the wallet banks the cut kite's coins";
  EXPECT_FALSE(ints.has("FailedTimes"));
  EXPECT_EQ(d["store"]["strings"]["PlayerName"].s, "Kiran");
  const testjson::Value* levels = testjson::objectAt(d, "Canvas/LevelsMenu");
  ASSERT_NE(levels, nullptr);
  EXPECT_TRUE((*levels)["active"].b);
  const testjson::Value* next =
      testjson::objectAt(d, "Canvas/LevelsMenu/LevelWindows/LevelPage0/SelectLevel(1)");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE((*next)["interactable"].b) << "level 1 is open";
}

// The points depend on how the world flies the opponent; what must hold is that the
// panel tells them right.
TEST_F(FightReplay, ATimedMatchPlaysToItsResultPanel) {
  const testjson::Value d = play("timed_match.txt", 7260);
  EXPECT_EQ(d["scene"]["index"].n, kites::kPlayScene);
  auto active = [&](const std::string& path) {
    const testjson::Value* o = testjson::objectAt(d, path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->has("active") && (*o)["active"].b;
  };
  auto text = [&](const std::string& path) {
    const testjson::Value* o = testjson::objectAt(d, path);
    return o ? (*o)["text"].s : std::string("<missing>");
  };
  // "Name: points"
  auto points = [&](const std::string& path, const std::string& name) {
    const std::string t = text(path);
    EXPECT_EQ(t.rfind(name + ": ", 0), 0u) << t;
    return t.size() > name.size() + 2 ? std::stoi(t.substr(name.size() + 2)) : -1;
  };
  EXPECT_TRUE(active("Canvas/OnlineWinPanel"));
  EXPECT_EQ(text("Canvas/OnlineScorePanel/timeText"), "00:00");
  const int mine = points("Canvas/OnlineScorePanel/PlayerNameText", "Asha");
  const int theirs = points("Canvas/OnlineScorePanel/OpNameText", "Kabir");
  EXPECT_GE(mine, 1) << "the strings met at least once and the taps cut";
  EXPECT_EQ(theirs, 0) << "every fight was won";
  EXPECT_EQ(d["store"]["ints"]["TotalKiteCut"].n, mine);
  EXPECT_EQ(active("Canvas/OnlineWinPanel/PlayerWinImg"), mine > theirs);
  EXPECT_EQ(active("Canvas/OnlineWinPanel/OpponenWinImg"), mine < theirs);
  EXPECT_EQ(active("Canvas/OnlineWinPanel/MatchTieText"), mine == theirs);
  EXPECT_EQ(text("Canvas/OnlineWinPanel/PlayerName"), "Asha");
  EXPECT_EQ(text("Canvas/OnlineWinPanel/OpName"), "Kabir");
  EXPECT_TRUE(active("Canvas/OnlineWinPanel/ReMatch"));
  EXPECT_TRUE(active("Canvas/OnlineWinPanel/MainMenu"));
  EXPECT_FALSE(active("Canvas/ChatBox")) << "the emoji went out";
  EXPECT_FALSE(d["store"]["ints"].has("FailedTimes"));
  EXPECT_EQ(d["timeScale"].n, 1) << "the timed result does not pause";
}

namespace {

// FNV-1a over the store and every object's name, activity and pose, bit for bit.
class Hash {
 public:
  void add(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
  }
  void add(const std::string& s) { add(s.data(), s.size() + 1); }
  template <class T>
  void addValue(T v) {
    add(&v, sizeof v);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

uint64_t stateHash(eng::Engine& e) {
  Hash h;
  for (const auto& [k, v] : e.store().ints()) {
    h.add(k);
    h.addValue(v);
  }
  for (const auto& [k, v] : e.store().strings()) {
    h.add(k);
    h.add(v);
  }
  for (eng::GameObject* o : e.objects()) {
    h.add(o->path());
    h.addValue(o->activeInHierarchy());
    const eng::Vec3 p = o->transform().position();
    const eng::Quat q = o->transform().rotation();
    h.add(&p, sizeof p);
    h.add(&q, sizeof q);
  }
  return h.value();
}

// The career replay, from the menu up to the level result (before Next), in a fresh
// engine.
uint64_t playCareerLevel(uint32_t seed, int64_t* framesToComplete) {
  kites::app::ReplayScript script;
  std::string error;
  EXPECT_TRUE(kites::app::parseReplayScript(readFile(kReplays / "career_level0.txt"),
                                            "career_level0.txt", script, error))
      << error;
  kites::app::ReplayPlayer player(std::move(script), {});
  eng::Engine e;
  kites::registerScenes(e);
  e.random().seed(seed);
  e.loadSceneNow(kites::kMenuScene);
  int64_t frame = 0;
  e.inputPump = [&](eng::Engine& en) { player.runFrame(en, frame); };
  *framesToComplete = -1;
  for (; frame < 350; ++frame) {
    e.runFrame();
    if (*framesToComplete < 0 && e.store().getInt("UnlockedLevel") == 1) *framesToComplete = frame;
  }
  e.inputPump = nullptr;
  EXPECT_EQ(e.sceneIndex(), kites::kPlayScene);
  return stateHash(e);
}

}  // namespace

TEST_F(FightReplay, TheSameScriptedLevelFromTheSameSeedEndsTheSame) {
  int64_t first = 0, second = 0, other = 0;
  const uint64_t a = playCareerLevel(7, &first);
  const uint64_t b = playCareerLevel(7, &second);
  EXPECT_GT(first, 0) << "the level is complete before Next";
  EXPECT_EQ(first, second);
  EXPECT_EQ(a, b);
  // Another seed flies the opponents elsewhere: the hash sees it.
  EXPECT_NE(playCareerLevel(8, &other), a);
}
