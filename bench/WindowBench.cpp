// The windowed game as a player starts it: the real `kites` executable run offscreen,
// one process per measurement, so that start-up and peak memory are the process's own.
//   BM_WindowFrame       frame time under --bench-frames: median (the time), p99 and CPU
//                        time as counters, for the menu, a dialog over it, the match, the
//                        pause card over it, and the match at a phone's 2400x1080
//   BM_StartToFirstFrame process start to the first menu frame drawn, seen from outside
//                        (the time) and as the game logs it (a counter)
//   BM_PeakMemory        peak resident memory of a run of the menu and of the match, as
//                        the kernel counts it for the process and as the game reports it,
//                        and of a replay played without --bench-frames (as fast as it
//                        draws), which must stay bounded
// Each is skipped with a message when no OpenGL window can open here.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kNoWindow = 3;  // the game's exit status when no window can open
constexpr int kFrames = 300;

struct Run {
  int status = -1;
  std::string output;      // stdout and stderr together
  double firstLineMs = 0;  // from spawn to the line holding `waitFor` (0: never seen)
  double peakMb = 0;       // as the kernel counted it for the child
};

// Reads the first number after `key` in text, or 0.
double numberAfter(const std::string& text, const std::string& key) {
  size_t at = text.find(key);
  return at == std::string::npos ? 0 : std::atof(text.c_str() + at + key.size());
}

// One run of the game in a fresh folder of its own, its output read as it comes.
Run runGame(std::vector<std::string> args, const std::string& waitFor = "") {
  Run r;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  fs::path dir = fs::temp_directory_path() / ("kites-wbench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  args.insert(args.begin(), {KITES_GAME_BINARY, "--store", (dir / "p.db").string()});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return r;
  }
  char buf[4096];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) {
    r.output.append(buf, static_cast<size_t>(n));
    if (!waitFor.empty() && r.firstLineMs == 0 && r.output.find(waitFor) != std::string::npos)
      r.firstLineMs =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
  }
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peakMb = usage.ru_maxrss / 1024.0;
  fs::remove_all(dir);
  return r;
}

std::vector<std::string> sceneArgs(int scene) {
  switch (scene) {
    case 0:  // a player who has given a name sees the main panel
      return {"--scene", "0",       "--seed",       "11",
              "--set",   "Login=1", "--set-string", "PlayerName=Asha"};
    case 1: {  // the settings dialog over the menu, opened by a script
      fs::path script = fs::temp_directory_path() / "kites-wbench-dialog.txt";
      std::ofstream(script) << "5 click SettingsPress\n";
      return {
          "--scene",         "0",        "--seed",       "11", "--set", "Login=1", "--set-string",
          "PlayerName=Asha", "--script", script.string()};
    }
    case 2:  // the timed match
      return {"--scene", "1", "--seed", "11", "--set", "GameMode=1", "--set", "TutorialWatched=1"};
    case 4: {  // the pause card over the timed match
      fs::path script = fs::temp_directory_path() / "kites-wbench-pause.txt";
      std::ofstream(script) << "30 click Canvas/PausePress\n";
      return {"--scene",           "1",        "--seed",       "11", "--set", "GameMode=1", "--set",
              "TutorialWatched=1", "--script", script.string()};
    }
    case 5:  // the timed match at a phone's 2400x1080
      return {"--scene",           "1",      "--seed",   "11", "--set", "GameMode=1", "--set",
              "TutorialWatched=1", "--size", "2400x1080"};
    default:  // the recorded timed match, played as fast as the window draws it
      return {"--scene",      "1",
              "--seed",       "11",
              "--set",        "GameMode=1",
              "--set",        "TutorialWatched=1",
              "--set",        "PlayerAvatar=1",
              "--set",        "OpImgNmbr=2",
              "--set-string", "PlayerName=Asha",
              "--set-string", "OpName=Kabir",
              "--script",     KITES_REPO_DIR "/replays/timed_match.txt",
              "--frames",     "1200"};
  }
}

const char* sceneName(int scene) {
  const char* names[] = {"menu", "dialog", "match", "replay", "pause", "match 2400x1080"};
  return names[scene];
}

bool skipWithoutWindow(benchmark::State& state, const Run& r) {
  if (r.status == kNoWindow) {
    state.SkipWithError("no OpenGL window can open here");
    return true;
  }
  if (r.status != 0) {
    state.SkipWithError(("the game failed (status " + std::to_string(r.status) + ")").c_str());
    return true;
  }
  return false;
}

void BM_WindowFrame(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  state.SetLabel(sceneName(scene));
  double median = 0, p99 = 0, cpu = 0;
  for (auto _ : state) {
    std::vector<std::string> args = sceneArgs(scene);
    args.insert(args.end(), {"--bench-frames", std::to_string(kFrames)});
    Run r = runGame(args);
    if (skipWithoutWindow(state, r)) return;
    median = numberAfter(r.output, "frames: median ");
    state.SetIterationTime(median / 1000.0);
    p99 = numberAfter(r.output, "ms, p99 ");
    cpu = numberAfter(r.output, "(cpu time: median ");
  }
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  state.counters["cpu_median_ms"] = cpu;
}
BENCHMARK(BM_WindowFrame)
    ->ArgName("scene")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_StartToFirstFrame(benchmark::State& state) {
  double logged = 0;
  for (auto _ : state) {
    std::vector<std::string> args = sceneArgs(0);
    args.insert(args.end(), {"--frames", "2"});
    Run r = runGame(args, "first frame drawn after");
    if (skipWithoutWindow(state, r)) return;
    if (r.firstLineMs == 0) {
      state.SkipWithError("the game never logged its first frame");
      return;
    }
    state.SetIterationTime(r.firstLineMs / 1000.0);
    logged = numberAfter(r.output, "first frame drawn after ");
  }
  state.counters["logged_ms"] = logged;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_PeakMemory(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  state.SetLabel(sceneName(scene));
  double kernelMb = 0, loggedMb = 0;
  for (auto _ : state) {
    std::vector<std::string> args = sceneArgs(scene);
    if (scene != 3) args.insert(args.end(), {"--bench-frames", std::to_string(kFrames)});
    Run r = runGame(args);
    if (skipWithoutWindow(state, r)) return;
    kernelMb = r.peakMb;
    loggedMb = numberAfter(r.output, "peak memory: ");
  }
  state.counters["peak_mb"] = kernelMb;
  state.counters["logged_peak_mb"] = loggedMb;
}
BENCHMARK(BM_PeakMemory)->ArgName("scene")->Arg(0)->Arg(2)->Arg(3)->Iterations(1);

}  // namespace
