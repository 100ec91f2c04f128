// Random play through the real scenes for as long as a developer cares to wait: run
// after run from consecutive seeds, each on a fresh or a carried-over store, stopping
// at the first screen without a way out.
//
//   kites_soak [--runs N] [--frames F] [--seed S] [--store FILE]
//
// A quit starts the game again on the same store until the run's frames are played.
// With --store every run plays on that file, so progress piles up across runs.
// It also watches the memory in use with the engine up at the end of each run (resident
// memory; the heap's live bytes under AddressSanitizer): past two warm-up runs, more
// than 16 MB over them is taken for a leak.
// Exit status 0 when no run got stuck or leaked, 1 when one did, 2 for a bad command line.
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KITES_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KITES_SOAK_ASAN 1
#endif
#endif
#ifdef KITES_SOAK_ASAN
#include <cstddef>
// The sanitizer runtime's count of the bytes the program holds (freed blocks waiting in
// its quarantine are not among them); not every compiler ships a header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RandomPlay.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "scenes/Scenes.h"

namespace {

#ifndef KITES_SOAK_ASAN
// Resident memory of this process in MB; 0 where /proc does not tell.
double residentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}
#endif

// The memory the game holds, in MB. Under AddressSanitizer the resident size also holds
// the freed blocks it keeps in quarantine (up to 256 MB, to catch late uses), which
// would read as growth: there the heap's live bytes are counted instead.
double inUseMb() {
#ifdef KITES_SOAK_ASAN
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1 << 20);
#else
  return residentMb();
#endif
}

}  // namespace

int main(int argc, char** argv) {
  int64_t runs = 20, frames = 20000, seed = 1;
  std::string store;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "kites_soak: %s: missing value\n", flag.c_str());
      return 2;
    }
    std::string value = argv[++i];
    int64_t n = 0;
    bool number = kites::app::parseInt64(value, n) && n >= 0;
    if (flag == "--runs" && number) {
      runs = n;
    } else if (flag == "--frames" && number) {
      frames = n;
    } else if (flag == "--seed" && number && n <= 0xffffffffLL) {
      seed = n;
    } else if (flag == "--store") {
      store = value;
    } else {
      std::fprintf(stderr, "usage: kites_soak [--runs N] [--frames F] [--seed S] [--store FILE]\n");
      return 2;
    }
  }
  eng::log::setQuiet(true);
  // Without --store each run starts on a fresh file of its own.
  bool ownStore = store.empty();
  std::filesystem::path scratch;
  if (ownStore) {
    char dir[] = "/tmp/kites-soak-XXXXXX";
    if (!mkdtemp(dir)) {
      std::perror("kites_soak: mkdtemp");
      return 2;
    }
    scratch = dir;
    store = (scratch / "progress.db").string();
  }
  int64_t totalFrames = 0;
  const int kWarmUpRuns = 2;
  const double kGrowthMb = 16;
  double settled = 0;
  for (int64_t run = 0; run < runs; ++run) {
    auto s = static_cast<uint32_t>(seed + run);
    // A quit is a way out too: the player starts the game again, on the same store.
    int64_t played = 0;
    int launches = 0, actions = 0;
    double live = 0;
    if (ownStore) std::filesystem::remove(store);
    while (played < frames) {
      eng::Engine engine;
      kites::registerScenes(engine);
      engine.store().open(store);
      engine.random().seed(s + static_cast<uint32_t>(launches));
      engine.loadSceneNow(kites::kMenuScene);
      kites::app::RandomPlayOptions o;
      o.seed = s * 7919u + static_cast<uint32_t>(launches);
      o.frames = frames - played;
      kites::app::RandomPlayResult r = kites::app::randomPlay(engine, o);
      played += r.framesRun;
      actions += r.actions;
      live = std::max(live, inUseMb());  // with the engine and its scene still up
      ++launches;
      if (r.stuck()) {
        std::printf("seed %u, launch %d: stuck from frame %lld in scene %d on: %s\n", s, launches,
                    static_cast<long long>(r.stuckFrame), engine.sceneIndex(),
                    r.stuckScreen.c_str());
        if (ownStore) std::printf("the store is kept at %s\n", store.c_str());
        return 1;
      }
      if (!r.quit) break;
    }
    totalFrames += played;
    std::printf("seed %u: %lld frames, %d actions, %d launches, %.1f MB in use\n", s,
                static_cast<long long>(played), actions, launches, live);
    // The first runs fill caches and the allocator's pools; past them, memory that keeps
    // growing run after run is a leak.
    if (run < kWarmUpRuns) {
      settled = std::max(settled, live);
    } else if (live > settled + kGrowthMb) {
      std::printf("memory grew from %.1f MB after %d runs to %.1f MB after run %lld\n", settled,
                  kWarmUpRuns, live, static_cast<long long>(run + 1));
      if (ownStore) std::filesystem::remove_all(scratch);
      return 1;
    }
  }
  if (ownStore) std::filesystem::remove_all(scratch);
  std::printf("soak: %lld runs, %lld frames, no stuck screen, no memory growth\n",
              static_cast<long long>(runs), static_cast<long long>(totalFrames));
  return 0;
}
