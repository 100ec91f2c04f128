// Flying against a shared match: the sharer's kite, recorded while their timed match
// plays, flies again on exactly that path in a new match beside the computer's opponent,
// which keeps its own rules; the result panel sets both flights' points side by side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ReplayPlayer.h"
#include "app/ReplayScript.h"
#include "match/GhostKite.h"
#include "match/OpponentKiteController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "scenes/Scenes.h"
#include "support/GameRuns.h"
#include "support/ReadFile.h"
#include "support/SceneDriver.h"

namespace {

void timedMatchStore(eng::Engine& e, const std::string& name) {
  e.store().setInt("GameMode", 1);
  e.store().setInt("TutorialWatched", 1);
  e.store().setInt("OpImgNmbr", 2);
  e.store().setInt("KiteTexture", 3);
  e.store().setString("PlayerName", name);
  e.store().setString("OpName", "Kabir");
}

}  // namespace

TEST(GhostKite, FliesTheRecordedPathOfTheSharersMatch) {
  eng::log::setQuiet(true);
  constexpr int kFrames = 7230;  // the whole match and its result panel
  // The sharer's match: the shipped timed match, its kite's path recorded frame by frame.
  GhostFlight recorded;
  {
    kites::app::ReplayScript script;
    std::string why;
    ASSERT_TRUE(kites::app::parseReplayScript(readFile(gameruns::kReplays / "timed_match.txt"),
                                              "timed_match.txt", script, why))
        << why;
    kites::app::ReplayPlayer player(std::move(script), {});
    eng::Engine e;
    kites::registerScenes(e);
    timedMatchStore(e, "Asha");
    e.random().seed(11);
    e.loadSceneNow(kites::kPlayScene);
    int64_t frame = 0;
    e.inputPump = [&](eng::Engine& en) { player.runFrame(en, frame); };
    for (; frame < kFrames; ++frame) {
      recorded.record(e);
      e.runFrame();
    }
    recorded.record(e);
    e.inputPump = nullptr;
  }
  ASSERT_GT(recorded.path.size(), 7000u);
  EXPECT_EQ(recorded.name, "Asha");
  EXPECT_EQ(recorded.kitePicture, 3);
  EXPECT_GT(recorded.points, 0);
  // The kite went somewhere: a path that stood still would prove nothing.
  EXPECT_GT(glm::length(recorded.path.back().position - recorded.path.front().position), 1.0f);

  // The challenger's match, with the flight waiting on an object kept across loads.
  eng::Engine e;
  kites::registerScenes(e);
  timedMatchStore(e, "You");
  eng::GameObject* holder = e.create("Ghost");
  e.keepOnLoad(holder);
  auto& flight = holder->add<GhostFlight>();
  flight.path = recorded.path;
  flight.name = recorded.name;
  flight.points = recorded.points;
  flight.kitePicture = recorded.kitePicture;
  e.random().seed(11);
  e.loadSceneNow(kites::kPlayScene);
  SceneDriver d(e);
  eng::GameObject* ghost = d.obj("GhostKite");
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(d.text("Canvas/GhostName"), "Asha's flight");
  size_t off = 0;
  for (int frame = 1; frame < kFrames; ++frame) {
    e.runFrame();
    const GhostFlight::Pose want = recorded.at(static_cast<size_t>(frame));
    if (ghost->transform().position() != want.position) ++off;
  }
  EXPECT_EQ(off, 0u) << "frames where the ghost left the recorded path";
  // Past its end the ghost stays where the flight ended.
  e.runFrame();
  EXPECT_EQ(ghost->transform().position(), recorded.path.back().position);

  // The computer's opponent flew by its own rules, beside the ghost.
  int flying = 0;
  for (OpponentKiteController* c : e.findObjectsOfType<OpponentKiteController>())
    flying += c->gameObject().activeInHierarchy() && c->enabled() ? 1 : 0;
  EXPECT_EQ(flying, 1);
  ASSERT_TRUE(d.shown("Canvas/OnlineWinPanel"));
  const std::string compare = d.text("Canvas/OnlineWinPanel/GhostText");
  EXPECT_EQ(
      compare.rfind("Asha's flight: " + std::to_string(recorded.points) + " points. You: ", 0), 0u)
      << compare;
  eng::log::setQuiet(false);
}
