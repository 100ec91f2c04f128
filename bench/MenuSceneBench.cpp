// One frame of the menu scene with the shop's kite and thread lists, which read the
// store for every item every frame while the menu is up: the whole frame should stay
// well under 50 microseconds on one core.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "progress/KiteSelection.h"
#include "scenes/Scenes.h"

namespace {

// shopOpen: the kite list shown (otherwise the main panel); the refresh runs either way.
void BM_MenuFrame(benchmark::State& state) {
  eng::log::setQuiet(true);
  eng::Engine e;
  e.store().setInt("Login", 1);
  for (int i = 0; i < 35; i += 3) e.store().setInt("Kite" + std::to_string(i), 1);
  e.store().setInt("Threads2", 1);
  e.addScene("MainMenu", kites::buildMenuScene);
  e.loadSceneNow(0);
  for (int i = 0; i < 3; ++i) e.runFrame();
  if (state.range(0) != 0) {
    if (auto* shop = e.findObjectOfType<KiteSelection>(true)) {
      shop->parentShop->setActive(true);
      shop->IndianFighterMenu();
    }
  }
  for (auto _ : state) e.runFrame();
  eng::log::setQuiet(false);
}

}  // namespace

BENCHMARK(BM_MenuFrame)->ArgName("shopOpen")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
