#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AppFiles.h"
#include "app/CommandLine.h"
#include "app/ReplayLink.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayScript.h"
#include "app/SceneDump.h"
#include "app/StateHash.h"
#include "app/WindowApp.h"
#include "frontend/SceneIds.h"
#include "frontend/WatchControls.h"
#include "match/GhostKite.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "scenes/WatchBar.h"

namespace kites::app {

namespace fs = std::filesystem;

namespace {

int usageError(std::ostream& err, const std::string& message) {
  err << "kites: " << message << "\n\n" << usageText();
  return kExitUsage;
}

uint32_t clockSeed() {
  auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  uint64_t v = static_cast<uint64_t>(t);
  return static_cast<uint32_t>(v ^ (v >> 32));
}

// How messages name a script given as a link: a link is long, its name is not.
std::string linkName(const std::string& scriptArg) {
  return looksLikeReplayLink(scriptArg) ? std::string("the replay link") : scriptArg;
}

std::string describeFrames(const AppOptions& o) {
  if (!o.frames) return "until quit";
  return std::to_string(*o.frames) + (*o.frames == 1 ? " frame" : " frames");
}

// Everything that needs the engine; the engine (and with it the store) is gone when
// this returns, so the store's final flush still reaches the log.
int runWithEngine(const AppOptions& opts, std::optional<ReplayScript> script,
                  const SceneRegistrar& registerScenes, const std::string& storePath,
                  const eng::WindowBackends* window, std::ostream& out, std::ostream& err) {
  eng::Engine engine;
  registerScenes(engine);
  int sceneCount = static_cast<int>(engine.scenes().size());
  if (opts.scene >= sceneCount)
    return usageError(err, "--scene: " + std::to_string(opts.scene) + " is out of range (" +
                               (sceneCount == 0 ? std::string("no scenes")
                                                : "0.." + std::to_string(sceneCount - 1)) +
                               ")");

  if (storePath.empty()) {
    eng::log::info("the replay starts from a fresh store, kept in memory (no --store given)");
  } else {
    // A damaged file is moved aside by the store, an unusable one left alone; we go on.
    // Not so when another game holds it: both would save over each other's progress.
    // Its commits go to its own writer: no frame waits for the disk.
    engine.store().setBackgroundCommits(true);
    if (!engine.store().open(storePath) && engine.store().inUse()) {
      eng::log::error("another game is running on the progress store " + storePath +
                      "; this one does not start (close the other one first)");
      return kExitRunFailed;
    }
  }
  // A run in memory still keeps its hands off the player's own files.
  protectGameFiles(storePath.empty() ? eng::ProgressStore::defaultPath() : storePath);
  std::vector<StoreSeed> seeds;
  if (script)
    for (const ReplayStoreValue& v : script->start.store)
      seeds.push_back({v.key, v.isString, v.intValue, v.text});
  seeds.insert(seeds.end(), opts.storeSeeds.begin(), opts.storeSeeds.end());
  for (const StoreSeed& s : seeds) {
    if (s.isString) {
      engine.store().setString(s.key, s.text);
      eng::log::info("store " + s.key + " = \"" + s.text + "\" (--set-string)");
    } else {
      engine.store().setInt(s.key, s.intValue);
      eng::log::info("store " + s.key + " = " + std::to_string(s.intValue) + " (--set)");
    }
  }

  // Our ad networks and game service: their own records beside the progress file, and
  // in a window the player closes a video that has run and sees their screens.
  eng::PlatformServices& services = engine.services();
  // A run on a fresh store in memory keeps the service's records in memory too.
  if (!storePath.empty()) {
    std::string gsPath = (fs::path(storePath).parent_path() / kGameServiceFile).string();
    services.localGameService().open(gsPath, true);
    if (services.localGameService().inUse()) {
      eng::log::error("another game is running on the game-service store " + gsPath +
                      "; this one does not start (close the other one first)");
      return kExitRunFailed;
    }
  }
  if (!opts.headless) {
    services.houseAds().script.waitForPlayer = true;
    if (window->addScreens) window->addScreens(engine);
  }
  for (const ServiceSetting& s : opts.serviceSettings) {
    std::string why;
    services.applySetting(s.name, s.value, why);  // checked with the command line
    eng::log::info("service " + s.name + " = " + s.value + " (--" + s.name + ")");
  }

  uint32_t seed = opts.seed ? *opts.seed : (opts.headless ? 1u : clockSeed());
  engine.random().seed(seed);
  // The headless device; the window honours WindowOptions::offline with its own.
  if (opts.offline) static_cast<eng::HeadlessDevice&>(engine.device()).reachable = false;
  // Headless runs read the clock as UTC unless their replay says otherwise.
  if (script && script->start.utcOffset) {
    engine.device().setUtcOffset(*script->start.utcOffset);
  } else if (!opts.headless) {
    engine.device().setUtcOffset(eng::systemUtcOffsetSeconds());
  }
  if (opts.clock) {
    engine.device().setClock(*opts.clock);
    eng::log::info("device clock set to " + std::to_string(*opts.clock) + " local ticks (--clock)");
  }
  eng::log::info(std::string(opts.headless ? "headless run" : "windowed run") + ": seed " +
                 std::to_string(seed) + ", " + describeFrames(opts) + ", store " +
                 (storePath.empty() ? std::string("in memory") : storePath) +
                 (opts.offline ? ", offline" : ""));

  const bool watch = !opts.watchPath.empty() && !opts.headless;
  std::string sharer;
  int64_t watchEnd = 0;
  if (watch) {
    for (const ReplayStoreValue& v : script->start.store)
      if (v.isString && v.key == "PlayerName") sharer = v.text;
    watchEnd = script->start.frames.value_or(0);
  }
  std::optional<ReplayPlayer> player;
  if (script) {
    ReplayOptions ro;
    ro.strict = opts.strict;
    ro.outputDir = fs::path(opts.scriptPath).parent_path().string();
    if (!opts.headless)
      ro.screenshot = [](const std::string& shown, eng::PngSaver save) {
        return eng::requestScreenshot(shown, std::move(save));
      };
    player.emplace(std::move(*script), std::move(ro));
  }

  // A windowed game of the player's own is recorded from its start, to be saved as a
  // replay at any moment.
  std::optional<ReplayRecorder> recorder;
  if (!opts.headless && !player && opts.benchFrames == 0) {
    recorder.emplace();
    recorder->begin(engine, seed, opts.scene, opts.offline);
    // As in this window: a video that has run waits for the player's close.
    recorder->service("ad-videos", "wait");
    for (const ServiceSetting& s : opts.serviceSettings) recorder->service(s.name, s.value);
    services.houseAds().onPlayerAction = [&recorder](const char* a) { recorder->adAction(a); };
  }

  // A match's result code is the state where a replay saved at the start of the next
  // frame ends: it is worked out there, before that frame's input.
  std::vector<eng::Engine::CodeDone> codesDue;
  engine.resultCoder = [&codesDue](eng::Engine::CodeDone done) {
    codesDue.push_back(std::move(done));
  };
  // The replay a result code belongs to, in the scene it was sealed in: Share there hands
  // on that one, so the code checks against it.
  std::string sealedReplay;
  uint64_t sealedIn = 0;
  auto payCodes = [&](eng::Engine& e, int64_t frame) {
    if (codesDue.empty()) return;
    const std::string code = resultCode(e);
    eng::log::info("result code " + code + " after " + std::to_string(frame) +
                   " frames (a replay of as many frames checks it)");
    if (recorder) {
      sealedReplay = recorder->text(frame);
      sealedIn = e.scenesLoaded();
    }
    std::vector<eng::Engine::CodeDone> due;
    due.swap(codesDue);
    for (eng::Engine::CodeDone& d : due) d(code);
  };
  bool shareDue = false;
  if (recorder) engine.replaySharer = [&shareDue] { shareDue = true; };
  auto share = [&](eng::Engine& e, int64_t frame) {
    if (!shareDue || !recorder) return;
    shareDue = false;
    const bool sealed = !sealedReplay.empty() && sealedIn == e.scenesLoaded();
    ReplayScript run;
    std::string why;
    if (!parseReplayScript(sealed ? sealedReplay : recorder->text(frame), "the run", run, why)) {
      eng::log::error("nothing shared: the run's replay does not read back (" + why + ")");
      eng::showNotice("Not shared: " + why);
      return;
    }
    const std::string link = replayLink(run);
    eng::log::info("replay link of " + std::to_string(run.start.frames.value_or(frame)) +
                   " frames (" + std::to_string(link.size()) + " characters)");
    eng::showNotice(e.device().shareText(link) ? "Link copied: " + link.substr(0, 48) + "..."
                                               : "Link printed in the log");
  };

  // Watching a shared match: the bar, the sharer's flight recorded as it plays, and the
  // random numbers their match started from, to fly against it from the same start.
  WatchControls* bar = watch ? &addWatchBar(engine, sharer) : nullptr;
  bool watching = watch, restoreStart = false, watchedToEnd = false;
  GhostFlight watched;
  std::optional<eng::Random> matchStart;
  if (watch)
    engine.beforeSceneBuild = [&](eng::Engine& e, int index) {
      // Past the shared match, the menu would be one on a store in memory, whose coins
      // and kites vanish at the end: the player's own game opens instead.
      if (index == kMenuScene && !watching) {
        eng::log::info("the shared match is over: opening your own game");
        if (!e.device().openOwnGame()) e.quit();
        return;
      }
      if (index != kPlayScene) return;
      if (watching) matchStart = e.random();
      if (restoreStart && matchStart) e.random() = *matchStart;
      restoreStart = false;
    };
  if (bar) {
    bar->onFlyAgainst = [&] {
      watching = false;
      bar->close();
      eng::GameObject* holder = engine.create("Ghost");
      engine.keepOnLoad(holder);
      auto& flight = holder->add<GhostFlight>();
      flight.path = watched.path;
      flight.name = watched.name.empty() ? sharer : watched.name;
      flight.points = watched.points;
      flight.kitePicture = watched.kitePicture;
      // The same timed match and opponent; the sharer's name stays with their kite.
      engine.store().setString("PlayerName", eng::Translations::getOr("board_you", "You"));
      engine.store().setInt("GameMode", 1);
      engine.store().setInt("TutorialWatched", 1);
      if (engine.store().getInt("DailySkyDay") != 0) engine.store().setInt("DailySkyDay", 0);
      restoreStart = true;
      eng::log::info("flying against " + flight.name + "'s match (" +
                     std::to_string(flight.path.size()) + " frames of flight, " +
                     std::to_string(flight.points) + " points)");
      engine.loadScene(kPlayScene);
    };
    bar->onBack = [&] {
      watching = false;
      bar->close();
      engine.loadScene(kMenuScene);
    };
  }

  engine.loadSceneNow(opts.scene);

  int64_t framesRun = 0;
  auto logHash = [&](eng::Engine& e, int64_t ran) {
    if (opts.hashEvery > 0 && ran > 0 && ran % opts.hashEvery == 0)
      eng::log::info(stateHashLine(e, ran));
  };
  // What is left once the last frame has run: the replay's verdict and the dump.
  auto finish = [&](int status) {
    services.houseAds().onPlayerAction = nullptr;  // the recorder ends with this run
    engine.resultCoder = nullptr;
    engine.replaySharer = nullptr;
    if (!opts.verify.empty()) {
      const std::string code = resultCode(engine);
      if (code.empty()) {
        err << "kites: --verify: the replay does not end in a match, so it has no result code\n";
        status = std::max(status, kExitRunFailed);
      } else if (code != opts.verify) {
        err << "kites: --verify: " << opts.verify << " does not agree with the replay, which "
            << "plays to " << code << "\n";
        status = std::max(status, kExitRunFailed);
      } else {
        out << "code " << code << " agrees with the replay\n";
      }
    }
    if (player) {
      if (player->failed()) {
        err << "kites: replay stopped at " << player->failure() << "\n";
        status = kExitRunFailed;
      } else if (player->pendingEvents() > 0) {
        eng::log::info(std::to_string(player->pendingEvents()) +
                       " replay events come after the last frame run and were not played");
      }
    }
    if (player && player->failedWrites() > 0) status = std::max(status, kExitRunFailed);
    if (!opts.dumpPath.empty()) {
      std::string why;
      if (writeSceneDump(engine, framesRun, opts.dumpPath, why)) {
        eng::log::info("dump written to " + opts.dumpPath);
      } else {
        eng::log::error("--dump: " + why);
        status = std::max(status, kExitRunFailed);
      }
    }
    engine.store().flush();
    if (engine.store().saveFailed()) {
      eng::log::error("progress could not be saved to " + storePath + " (see the lines above)");
      status = std::max(status, kExitRunFailed);
    }
    services.localGameService().flush();
    if (services.localGameService().saveFailed()) {
      eng::log::error("game-service records could not be saved beside " + storePath +
                      " (see the lines above)");
      status = std::max(status, kExitRunFailed);
    }
    return status;
  };
  if (opts.headless) {
    // The screen the interface is laid out for, as a window of that size would have it.
    const eng::SafeArea safe = opts.safeArea.value_or(eng::SafeArea{});
    eng::ScreenShape::current =
        eng::ScreenShape::forWindow(static_cast<float>(opts.width), static_cast<float>(opts.height),
                                    safe.left, safe.top, safe.right, safe.bottom);
    engine.inputPump = [&](eng::Engine& e) {
      payCodes(e, framesRun);
      if (player) player->runFrame(e, framesRun);
    };
    while (framesRun < *opts.frames) {
      engine.runFrame(eng::Engine::kTickSeconds);
      ++framesRun;
      logHash(engine, framesRun);
      if (player && player->failed()) break;
      if (engine.quitRequested()) {
        eng::log::info("quit requested after frame " + std::to_string(framesRun));
        break;
      }
    }
    engine.inputPump = nullptr;
    return finish(kExitOk);
  }

  eng::WindowOptions wo;
  wo.fullscreen = opts.fullscreen;
  wo.width = opts.width;
  wo.height = opts.height;
  wo.safeArea = opts.safeArea;
  wo.frames = opts.frames ? *opts.frames : -1;
  wo.screenshot = opts.screenshot;
  wo.benchFrames = opts.benchFrames;
  wo.offline = opts.offline;
  wo.clock = opts.clock;
  if (recorder) {
    wo.recorder = &*recorder;
    std::string store = storePath.empty() ? eng::ProgressStore::defaultPath() : storePath;
    wo.replayFolder = (fs::path(store).parent_path() / kReplayFolder).string();
  }
  // A replay or a screenshot must see the same frames as a headless run.
  wo.fixedStep = (player.has_value() && !watch) || !opts.screenshot.empty();
  if (bar) {
    // While watching, the bar sets the pace; it never runs past the replay's last frame.
    wo.watchSpeed = [&]() -> int {
      if (!watching) return -1;
      const int64_t left = watchEnd - framesRun;
      if (left <= 0 && !watchedToEnd) {
        watchedToEnd = true;
        watched.record(engine);
        payCodes(engine, framesRun);  // a code asked for in the last frame watched
        bar->end();
        eng::log::info("watched to the end: " + stateHashLine(engine, framesRun));
        // A run told how long to go (a check) ends here; a watcher gets the offer.
        if (opts.frames) engine.quit();
      }
      return static_cast<int>(std::min<int64_t>(bar->framesPerDraw(), std::max<int64_t>(left, 0)));
    };
    wo.inputOnly = [&]() -> const eng::GameObject* {
      return watching ? &bar->gameObject() : nullptr;
    };
    wo.onWatchBack = [&] { bar->back(); };
  }
  wo.beforeInput = [&](eng::Engine& e, int64_t frame) {
    payCodes(e, frame);
    share(e, frame);
  };
  wo.perFrame = [&](eng::Engine& e, int64_t frame) {
    logHash(e, frame);  // the frames before this one have run
    if (watch && !watching) {
      framesRun = frame + 1;
      return;  // the watcher flies on their own now
    }
    if (watch) {
      watched.record(e);
      // A name typed in the replay itself comes with the match.
      if (sharer.empty() && !watched.name.empty()) {
        sharer = watched.name;
        bar->setSharer(sharer);
      }
    }
    if (player) {
      player->runFrame(e, frame);
      if (player->failed()) e.quit();
    }
    framesRun = frame + 1;
  };
  // The window hands its status to finish once its run is over.
  wo.onFinished = finish;
  return eng::runWindowed(engine, wo, *window);
}

}  // namespace

int runApp(const std::vector<std::string>& args, const SceneRegistrar& registerScenes,
           std::ostream& out, std::ostream& err, const eng::WindowBackends* window) {
  AppOptions opts;
  std::string error;
  if (!parseCommandLine(args, opts, error)) return usageError(err, error);
  if (opts.help) {
    out << usageText();
    return kExitOk;
  }
  if (!opts.headless && !window)
    return usageError(err, "this build has no window; run with --headless --frames N");

  // A match to watch is a replay played in the window under the watch bar.
  if (!opts.watchPath.empty()) opts.scriptPath = opts.watchPath;
  // The script is checked completely before anything runs or any file is touched.
  std::optional<ReplayScript> script;
  if (!opts.scriptPath.empty()) {
    // A link (or a file holding one) plays the match it carries, on a fresh store.
    std::optional<std::string> text;
    if (looksLikeReplayLink(opts.scriptPath)) {
      text = opts.scriptPath;
    } else {
      text = readWholeFile(opts.scriptPath, error);
      if (!text) return usageError(err, "--script: " + error);
    }
    script.emplace();
    const bool link = looksLikeReplayLink(*text);
    if (!(link ? readReplayLink(*text, linkName(opts.scriptPath), *script, error)
               : parseReplayScript(*text, opts.scriptPath, *script, error))) {
      err << "kites: " << error << "\n";
      return kExitUsage;
    }
    // How the recorded run started; a flag on the command line comes first.
    const ReplayStart& start = script->start;
    if (!opts.seed) opts.seed = start.seed;
    if (!opts.clock) opts.clock = start.clock;
    if (start.scene && std::find(args.begin(), args.end(), "--scene") == args.end())
      opts.scene = *start.scene;
    if (opts.headless && !opts.frames) opts.frames = start.frames;
    opts.offline = opts.offline || start.offline;
  }
  if (opts.printLink) {
    // A replay from a bug report or a window save, handed on as a link; the flags that
    // start a run are written into it, so it plays alone.
    ReplayStart& start = script->start;
    start.seed = opts.seed;
    start.clock = opts.clock;
    if (opts.scene != 0) start.scene = opts.scene;
    if (opts.frames) start.frames = opts.frames;
    for (const StoreSeed& v : opts.storeSeeds)
      start.store.push_back({v.key, v.isString, v.intValue, v.text});
    out << replayLink(*script) << "\n";
    return kExitOk;
  }
  if (opts.headless && !opts.frames) return usageError(err, "--frames: required with --headless");

  // A match someone shared is watched on a store in memory: the watcher's own progress is
  // never part of it.
  bool inMemory =
      script && ((script->start.freshStore && opts.storePath.empty()) || !opts.watchPath.empty());
  std::string storePath =
      opts.storePath.empty() ? eng::ProgressStore::defaultPath() : opts.storePath;
  // Only regular files are ever opened or replaced; anything else stops before the run.
  if (!inMemory && !checkStorePath(storePath, error))
    return usageError(err, (opts.storePath.empty() ? "progress store: " : "--store: ") + error);
  if (!opts.dumpPath.empty() && !checkOutputPath(opts.dumpPath, storePath, error))
    return usageError(err, "--dump: " + error);
  if (!opts.screenshot.empty() && !checkOutputPath(opts.screenshot, storePath, error))
    return usageError(err, "--screenshot: " + error);
  fs::path folder = fs::path(storePath).parent_path();
  if (inMemory) storePath.clear();
  if (!inMemory && !folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);  // the store reports it if the folder is unusable
  }
  // A fresh store in memory writes no file at all: its lines go to stderr only.
  if (!inMemory) eng::log::openFile((folder / kLogFile).string());
  int status = runWithEngine(opts, std::move(script), registerScenes, storePath, window, out, err);
  eng::log::closeFile();
  return status;
}

}  // namespace kites::app
