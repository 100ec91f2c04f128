#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/store/ProgressStore.h"

namespace {

// The shop's frame: every kite and thread flag, the balances and the player's name.
void fillLikeAPlayer(eng::ProgressStore& s) {
  for (int i = 0; i < 35; i += 3) s.setInt("Kite" + std::to_string(i), 1);
  for (int i = 0; i < 6; i += 2) s.setInt("Threads" + std::to_string(i), 1);
  s.setInt("Score", 12500);
  s.setInt("Gems", 40);
  s.setInt("Spin", 2);
  s.setString("PlayerName", "Ana");
  for (int i = 0; i < 10; ++i) s.setInt("UnlockedAchievement" + std::to_string(i), i % 2);
}

std::vector<std::string> intKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 35; ++i) keys.push_back("Kite" + std::to_string(i));
  for (int i = 0; i < 6; ++i) keys.push_back("Threads" + std::to_string(i));
  keys.insert(keys.end(), {"Score", "Gems", "Spin"});
  return keys;
}

// 45 reads with the keys built once, as a cached caller would.
void BM_StoreShopFrameReads(benchmark::State& state) {
  eng::ProgressStore s;
  fillLikeAPlayer(s);
  const std::vector<std::string> keys = intKeys();
  const std::string name = "PlayerName";
  for (auto _ : state) {
    int64_t sum = 0;
    for (const std::string& k : keys) sum += s.getInt(k);
    std::string player = s.getString(name);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(player);
  }
  state.SetItemsProcessed(state.iterations() * 45);
}
BENCHMARK(BM_StoreShopFrameReads);

// The same 45 reads with the indexed keys built on every read, as the shop code does.
void BM_StoreShopFrameReadsBuiltKeys(benchmark::State& state) {
  eng::ProgressStore s;
  fillLikeAPlayer(s);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int i = 0; i < 35; ++i) sum += s.getInt("Kite" + std::to_string(i));
    for (int i = 0; i < 6; ++i) sum += s.getInt("Threads" + std::to_string(i));
    sum += s.getInt("Score") + s.getInt("Gems") + s.getInt("Spin");
    std::string player = s.getString("PlayerName");
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(player);
  }
  state.SetItemsProcessed(state.iterations() * 45);
}
BENCHMARK(BM_StoreShopFrameReadsBuiltKeys);

// Opening the progress store as a start does, on the disk of the temporary folder: a
// file made afresh (its empty table and the proof that it can be written), and one
// that exists and is checked whole before it is read.
std::filesystem::path storeFolder() {
  return std::filesystem::temp_directory_path() / ("kites_store_bench_" + std::to_string(getpid()));
}

void BM_StoreOpenNewFile(benchmark::State& state) {
  const std::filesystem::path dir = storeFolder();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "p.db").string();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    eng::ProgressStore s;
    if (!s.open(path)) state.SkipWithError("the store did not open");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreOpenNewFile)->Unit(benchmark::kMicrosecond);

void BM_StoreOpenPlayersFile(benchmark::State& state) {
  const std::filesystem::path dir = storeFolder();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "p.db").string();
  {
    eng::ProgressStore s;
    s.open(path);
    fillLikeAPlayer(s);
    s.flush();
  }
  for (auto _ : state) {
    eng::ProgressStore s;
    if (!s.open(path) || s.ints().empty()) state.SkipWithError("the store did not open");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreOpenPlayersFile)->Unit(benchmark::kMicrosecond);

// What a frame that changed the coins spends on the store, with the file on disk: the
// whole commit on the frame (0), or the hand-over to the store's writer (1). The disk
// catches up outside the timing; `p99Ms` and `maxMs` are the slow frames.
void BM_StoreCommitOnAFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("kites_store_bench_" + std::to_string(getpid()));
  fs::remove_all(dir);
  eng::log::setQuiet(true);
  std::vector<double> frames;
  {
    eng::ProgressStore s;
    s.setBackgroundCommits(state.range(0) == 1);
    if (!s.open((dir / "p.db").string())) state.SkipWithError("the store cannot be opened");
    fillLikeAPlayer(s);
    s.flush();
    int32_t coins = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      s.setInt("Score", ++coins);
      s.flushInBackground();
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      frames.push_back(took.count());
      state.PauseTiming();
      s.flush();  // the disk catches up before the next frame's change
      state.ResumeTiming();
    }
  }
  eng::log::setQuiet(false);
  fs::remove_all(dir);
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["p99Ms"] = frames[frames.size() * 99 / 100];
    state.counters["maxMs"] = frames.back();
  }
}
// A fixed count: the disk's own time, outside the timing, would otherwise set it.
BENCHMARK(BM_StoreCommitOnAFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
