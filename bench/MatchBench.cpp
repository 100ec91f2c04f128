// Whole headless runs, as `kites --headless` plays them: the shipped timed match (120 s
// of game time) and the career level replay, each on a fresh store, start-up included;
// and the timed match as a whole `kites_headless` process, from its exec to its exit
// (pin the benchmark to one core with taskset to read it as one core's figure).
// `fps` is frames per second of wall time; `xRealTime` is game seconds per wall second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/Log.h"
#include "scenes/Scenes.h"

namespace fs = std::filesystem;

namespace {

// The flags a replay was recorded with, from its first line: "# --seed 7 --scene 1 ...".
std::vector<std::string> recordedFlags(const fs::path& script) {
  std::ifstream in(script);
  std::string first;
  std::getline(in, first);
  std::istringstream words(first);
  std::string w;
  words >> w;  // "#"
  std::vector<std::string> flags;
  while (words >> w) flags.push_back(w);
  return flags;
}

void playReplay(benchmark::State& state, const std::string& name, int frames) {
  const fs::path script = fs::path(KITES_REPO_DIR) / "replays" / name;
  const fs::path dir = fs::temp_directory_path() / ("kites_bench_" + std::to_string(getpid()));
  std::vector<std::string> args = recordedFlags(script);
  for (const std::string& a :
       {std::string("--headless"), std::string("--frames"), std::to_string(frames),
        std::string("--store"), (dir / "p.db").string(), std::string("--script"), script.string()})
    args.push_back(a);
  eng::log::setQuiet(true);
  std::ostringstream out, err;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir);
    state.ResumeTiming();
    if (kites::app::runApp(args, kites::registerScenes, out, err) != 0) {
      state.SkipWithError(("the replay failed: " + err.str()).c_str());
      break;
    }
  }
  fs::remove_all(dir);
  eng::log::setQuiet(false);
  const double n = static_cast<double>(frames);
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["xRealTime"] =
      benchmark::Counter(n / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TimedMatchHeadless(benchmark::State& state) { playReplay(state, "timed_match.txt", 7260); }
BENCHMARK(BM_TimedMatchHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the menu through the level result and back to the level list.
void BM_CareerLevelHeadless(benchmark::State& state) {
  playReplay(state, "career_level0.txt", 560);
}
BENCHMARK(BM_CareerLevelHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

extern "C" char** environ;

// The same match in a process of its own, its output thrown away, on a fresh store in a
// fresh folder on disk: loading, start-up and the last save count too.
void BM_TimedMatchProcess(benchmark::State& state) {
  const fs::path script = fs::path(KITES_REPO_DIR) / "replays" / "timed_match.txt";
  const fs::path dir = fs::temp_directory_path() / ("kites_pbench_" + std::to_string(getpid()));
  std::vector<std::string> args = {KITES_HEADLESS_BINARY};
  for (const std::string& a : recordedFlags(script)) args.push_back(a);
  for (const std::string& a :
       {std::string("--headless"), std::string("--frames"), std::string("7260"),
        std::string("--store"), (dir / "p.db").string(), std::string("--script"), script.string()})
    args.push_back(a);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir);
    state.ResumeTiming();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("kites_headless did not play the match to its end");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  fs::remove_all(dir);
  state.counters["xRealTime"] =
      benchmark::Counter(7260 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TimedMatchProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
