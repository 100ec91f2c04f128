// One frame of the play scene (interface, world and fight) with 1 to 256 opponent kites,
// each on its own string: the cost should grow no faster than the number of opponents.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayWorldLayout.h"

namespace {

void loadPlayScene(eng::Engine& e, int opponents) {
  e.addScene("play", [opponents](eng::Engine& en) {
    kites::PlaySceneParts parts;
    kites::buildPlayHud(en, parts);
    kites::world::buildPlayWorld(en, parts, kites::world::WorldOptions{opponents});
    kites::buildPlayFight(en, parts);
  });
  e.loadSceneNow(0);
  for (int i = 0; i < 60; ++i) e.runFrame();  // first headings, flight states, strings
}

void BM_PlaySceneFrame(benchmark::State& state) {
  const int opponents = static_cast<int>(state.range(0));
  eng::log::setQuiet(true);
  eng::Engine e;
  e.store().setInt("TutorialWatched", 1);
  loadPlayScene(e, opponents);
  for (auto _ : state) {
    e.runFrame();
    if (e.timeScale() == 0) {
      // A string met the idle kite and the match ended: start a fresh one, untimed.
      state.PauseTiming();
      e.setTimeScale(1);
      e.loadSceneNow(0);
      for (int i = 0; i < 60; ++i) e.runFrame();
      state.ResumeTiming();
    }
  }
  state.SetComplexityN(opponents);
  eng::log::setQuiet(false);
}

}  // namespace

BENCHMARK(BM_PlaySceneFrame)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
