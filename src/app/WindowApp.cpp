// The window loop, in order:
//   OpenWindow       what one open window holds: its backends, routing, pending input
//   handleEvent      window events that act at once (quit, pause, the mouse's place)
//   pumpWindowInput  the window's share of each frame's input phase
//   Loop             what the frame loop carries from frame to frame
//   runOneFrame      events, the frames that are due, screenshots, present, figures
//   closeWindow      the headless backends back, the window closed
//   runWindowed      opening the window and wiring it into the engine's hooks
#include "app/WindowApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/AppFiles.h"
#include "app/ReplayRecorder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/CanvasFit.h"
#include "platform/ui/PointerRouter.h"

namespace eng {

namespace {

using Kind = WindowEvent::Kind;

// Frames run to catch up with the clock in one go; a longer stall is not made up.
constexpr int kMaxCatchUpFrames = 6;
constexpr int64_t kNoticeFrames = 300;  // how long the window's notice shows
constexpr const char* kSaveReplayKey = "f5";

// One open window: its backends, the interface routing and the input that waits for
// the frame's input phase.
struct OpenWindow {
  std::unique_ptr<Window> window;
  std::unique_ptr<WindowRenderer> renderer;
  PointerRouter router;
  std::vector<WindowEvent> pending;  // pointer and key events for the next input phase
  std::string screenshot;            // requested for the next drawn frame
  PngSaver saveScreenshot;
  int failedScreenshots = 0;
  Vec2 mouse{-1, -1};  // canvas position of the mouse, negative when away
  bool paused = false;
  bool minimized = false;
  Ref<TextField> typingField;    // the field that has the text input open
  float stickX = 0, stickY = 0;  // as last given to the game
  kites::app::ReplayRecorder* recorder = nullptr;
  bool saveRequested = false;
  int64_t noticeUntil = 0;    // frame at which the notice goes
  std::string pendingNotice;  // shown from the next input phase
};

OpenWindow* gWindow = nullptr;

// Lets go of every key and button, telling the recorder each key that comes up (the
// buttons it hears from the router).
void releaseEverything(Engine& engine, OpenWindow& w) {
  w.router.releaseAll();
  if (w.recorder)
    for (const std::string& k : engine.input().heldKeys()) w.recorder->key(k, false);
  engine.input().releaseAll();
}

Vec2 toCanvas(const OpenWindow& w, Vec2 at) {
  Vec2 size = w.window->size();
  return CanvasFit::forWindow(size.x, size.y).toCanvas(at);
}

bool captureFrame(OpenWindow& w, const std::string& path, const PngSaver& save) {
  std::string png, why = "the picture could not be encoded";
  if (!w.renderer->readFrame(w.window->pixels(), png) || !save(png, why)) {
    log::error("screenshot could not be written: " + path + " (" + why + ")");
    ++w.failedScreenshots;
    return false;
  }
  log::info("screenshot written: " + path);
  return true;
}

void setPaused(Engine& engine, OpenWindow& w, bool paused) {
  if (w.paused == paused) return;
  w.paused = paused;
  // The window may have lost what it showed while away.
  w.renderer->redrawNext();
  if (paused) releaseEverything(engine, w);
  if (w.recorder) w.recorder->appPause(paused);
  engine.notifyAppPause(paused);
}

// Events that act at once; pointer and key events wait for the frame's input phase.
bool handleEvent(Engine& engine, OpenWindow& w, const WindowEvent& ev) {
  switch (ev.kind) {
    case Kind::kQuit:
      return false;
    case Kind::kBackground:
      setPaused(engine, w, true);
      break;
    case Kind::kForeground:
      setPaused(engine, w, false);
      break;
    case Kind::kMinimized:
      w.minimized = true;
      setPaused(engine, w, true);
      break;
    case Kind::kRestored:
      if (w.minimized) {
        w.minimized = false;
        setPaused(engine, w, false);
      }
      break;
    case Kind::kExposed:
      w.renderer->redrawNext();
      break;
    case Kind::kPointerLeft:
      w.mouse = {-1, -1};
      break;
    case Kind::kMouseMove:
      w.mouse = toCanvas(w, ev.at);
      w.pending.push_back(ev);
      break;
    case Kind::kStickGone:
      engine.input().setStickAxis("Horizontal", 0);
      engine.input().setStickAxis("Vertical", 0);
      break;
    default:
      w.pending.push_back(ev);
      break;
  }
  return true;
}

// Whether a finger at `p` lands on a shown button under `root`.
bool onButtonUnder(const GameObject& root, Vec2 p) {
  if (!root.activeInHierarchy()) return false;
  if (const Button* b = root.get<Button>())
    if (PointerRouter::contains(*b, p)) return true;
  for (size_t i = 0; i < root.transform().childCount(); ++i)
    if (onButtonUnder(*root.child(i), p)) return true;
  return false;
}

// The window's share of the input phase: keys, hotkeys, pointers, typed text. With
// `only`, a match plays from its replay: the watcher's fingers reach that bar alone, and
// of the keys only Back counts, calling onBack.
void pumpWindowInput(Engine& engine, OpenWindow& w, const GameObject* only = nullptr,
                     const std::function<void()>* onBack = nullptr) {
  std::vector<WindowEvent> events;
  events.swap(w.pending);
  if (only) {
    std::vector<WindowEvent> kept;
    const Vec2 size = w.window->size();
    for (const WindowEvent& ev : events) {
      if (ev.kind == Kind::kKey) {
        if (ev.down && !ev.repeat && ev.name == "escape" && onBack && *onBack) (*onBack)();
        continue;
      }
      if (ev.kind == Kind::kStick) continue;
      if (ev.kind == Kind::kMouseDown && !onButtonUnder(*only, toCanvas(w, ev.at))) continue;
      if (ev.kind == Kind::kFingerDown &&
          !onButtonUnder(
              *only,
              CanvasFit::forWindow(size.x, size.y).toCanvas({ev.at.x * size.x, ev.at.y * size.y})))
        continue;
      kept.push_back(ev);
    }
    events.swap(kept);
    w.renderer->takeEdits();  // no field of the match takes the watcher's typing
  }
  bool typing = w.router.focusedField() != nullptr;
  Vec2 size = w.window->size();
  for (const WindowEvent& ev : events) {
    switch (ev.kind) {
      case Kind::kKey: {
        if (typing && ev.down && ev.name == "escape")
          w.router.clearFocus();  // Escape leaves the field; the game does not see it
        if (ev.repeat || typing) break;
        if (ev.name == kSaveReplayKey) {  // the window's own key; the game never sees it
          if (ev.down) w.saveRequested = true;
          break;
        }
        if (w.recorder) w.recorder->key(ev.name, ev.down);
        engine.input().setKey(ev.name, ev.down);
        if (ev.down) {
          w.router.keyDown(engine, ev.name);
        } else {
          w.router.keyUp(engine, ev.name);
        }
        break;
      }
      case Kind::kStick: {
        float& last = ev.name == "Vertical" ? w.stickY : w.stickX;
        if (w.recorder && ev.value != last) w.recorder->stick(ev.name, ev.value);
        last = ev.value;
        engine.input().setStickAxis(ev.name, ev.value);
        break;
      }
      case Kind::kMouseDown:
        w.router.pointerDown(engine, PointerRouter::kMouse, toCanvas(w, ev.at));
        break;
      case Kind::kMouseUp:
        w.router.pointerUp(engine, PointerRouter::kMouse, toCanvas(w, ev.at));
        break;
      case Kind::kMouseMove:
        w.router.pointerMove(engine, PointerRouter::kMouse, toCanvas(w, ev.at));
        break;
      case Kind::kFingerDown:
      case Kind::kFingerMove:
      case Kind::kFingerUp: {
        Vec2 p =
            CanvasFit::forWindow(size.x, size.y).toCanvas({ev.at.x * size.x, ev.at.y * size.y});
        if (ev.kind == Kind::kFingerDown) {
          w.router.pointerDown(engine, ev.pointer, p);
        } else if (ev.kind == Kind::kFingerUp) {
          w.router.pointerUp(engine, ev.pointer, p);
        } else {
          w.router.pointerMove(engine, ev.pointer, p);
        }
        break;
      }
      case Kind::kFocusLost:
        releaseEverything(engine, w);
        break;
      default:
        break;
    }
  }
  for (auto& [field, text] : w.renderer->takeEdits())
    if (TextField* f = field.get()) {
      if (w.recorder) w.recorder->typed(f->gameObject().path(), text);
      f->setText(text);
    }
  // Phones show their keyboard while a field takes text.
  TextField* focused = w.router.focusedField();
  if (focused != w.typingField.get()) {
    w.window->setTextInput(focused != nullptr);
    w.typingField = focused;
  }
}

// Sources that were already playing before the window opened (music started by the
// first scene) start again on the real sound device.
void resumeLoopingSources(Engine& engine) {
  for (AudioSource* s : engine.findObjectsOfType<AudioSource>())
    if (s->isActiveAndEnabled() && s->isPlaying() && s->loop)
      engine.audio().play(s, s->clip, s->volume(), true);
}

double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// What the frame loop carries from one frame to the next.
struct Loop {
  Engine& engine;
  WindowOptions opts;
  OpenWindow w;
  bool bench = false;
  int64_t total = -1;
  int64_t frame = 0;
  bool drawThisFrame = true;
  // Whether this frame drew; the scene loads already shown.
  bool drew = false;
  uint64_t loadsShown = 0;
  uint64_t savedCommits = 0;  // store commits the window has heard of
  std::vector<double> frameMs, cpuMs;
  std::chrono::steady_clock::time_point clockStart;
  int64_t clockMovedSeconds = 0;
  // Frames are paced from here: frame n is due n/60 s after paceStart + paceFrame.
  std::chrono::steady_clock::time_point paceStart;
  int64_t paceFrame = 0;
  std::function<void(Engine&)> previousPump, previousDraw;
  bool firstFrameShown = false;
  double firstFrameMs = 0;  // since the process started
};

void saveReplay(Loop& l, Engine& e) {
  OpenWindow& w = l.w;
  w.saveRequested = false;
  w.noticeUntil = l.frame + kNoticeFrames;
  if (!w.recorder) {
    w.renderer->setNotice("Nothing is recorded while a replay plays");
    log::info("no replay is being recorded in this run, so none was saved");
    return;
  }
  std::string path, why;
  if (w.recorder->save(l.opts.replayFolder, l.frame, e.device().localClockTicks(), path, why)) {
    log::info("replay saved to " + path + " (" + std::to_string(l.frame) + " frames)");
    w.renderer->setNotice("Replay saved: " + path);
  } else {
    log::error("replay not saved: " + why);
    w.renderer->setNotice("Replay not saved: " + why);
  }
}

// A watched match held still: no frame runs, the watch bar still takes its taps, and the
// last frame is drawn again with the bar as it now is.
bool watchPaused(Loop& l) {
  Engine& engine = l.engine;
  OpenWindow& w = l.w;
  const GameObject* only = l.opts.inputOnly ? l.opts.inputOnly() : nullptr;
  pumpWindowInput(engine, w, only, &l.opts.onWatchBack);
  if (engine.quitRequested()) return false;
  const Vec2 size = w.window->size(), pixels = w.window->pixels();
  w.renderer->drawScene(engine, size, pixels);
  w.window->newInterfaceFrame();
  w.renderer->drawInterface(engine, w.router, w.mouse, size, pixels);
  w.renderer->waitForPreviousFrame();
  w.window->present();
  w.renderer->frameSubmitted();
  w.window->sleep(15);  // about a frame's time; nothing runs meanwhile
  return true;
}

// Polls events and runs the frames that are due; false once the run is over.
bool runOneFrame(Loop& l) {
  Engine& engine = l.engine;
  OpenWindow& w = l.w;
  const WindowOptions& opts = l.opts;
  bool open = true;
  w.window->pollEvents([&](const WindowEvent& ev) { return open = handleEvent(engine, w, ev); });
  if (!open) return false;
  // A game sent to the background (a page turned upright behind its hint) waits as a
  // minimized one does.
  if ((w.minimized || w.paused) && !l.bench && l.total < 0) {
    w.window->waitForEvent(100);  // nothing to draw; the game waits too
    l.paceStart = std::chrono::steady_clock::now();
    l.paceFrame = l.frame;
    return true;
  }
  // A scene whose files are still on their way loads, and the frames go on, once they are
  // in; the page shows that it is loading them meanwhile.
  if (!engine.loadHeldScene()) {
    w.window->waitForEvent(100);
    l.paceStart = std::chrono::steady_clock::now();
    l.paceFrame = l.frame;
    return true;
  }
  int steps = 1;
  const int watch = opts.watchSpeed ? opts.watchSpeed() : -1;
  if (watch == 0) return watchPaused(l);
  if (watch > 0) {
    steps = watch;
  } else if (!opts.fixedStep && !l.bench) {
    double ahead = secondsSince(l.paceStart) - (l.frame - l.paceFrame) * Engine::kTickSeconds;
    if (ahead < 0) {  // the next frame is not due yet
      w.window->sleep(1);
      return true;
    }
    steps = 1 + static_cast<int>(ahead / Engine::kTickSeconds);
    if (steps > kMaxCatchUpFrames) {
      steps = kMaxCatchUpFrames;
      l.paceStart = std::chrono::steady_clock::now();
      l.paceFrame = l.frame + steps;
    }
  }
  auto start = std::chrono::steady_clock::now();
  double cpuStart = l.bench ? processCpuSeconds() : 0;
  bool running = true, lastFrame = false;
  // The game places its markers over the scene by the picture's shape.
  if (const Vec2 size = w.window->size(); size.x > 0 && size.y > 0) {
    engine.setViewAspect(size.x / size.y);
    // Controls hold to the window's edges, inside its safe area.
    const SafeArea safe = l.opts.safeArea.value_or(w.window->safeArea());
    ScreenShape::current =
        ScreenShape::forWindow(size.x, size.y, safe.left, safe.top, safe.right, safe.bottom);
  }
  for (int i = 0; i < steps && running; ++i) {
    // Only the newest of the frames run together is drawn.
    l.drawThisFrame = i == steps - 1;
    engine.runFrame(Engine::kTickSeconds);
    lastFrame = l.total > 0 && l.frame + 1 >= l.total;
    ++l.frame;
    if (lastFrame || engine.quitRequested()) running = false;
    if (engine.sceneLoadHeld()) break;  // no frame of the old scene after it
  }
  l.drawThisFrame = true;
  if (engine.store().commits() != l.savedCommits) {
    l.savedCommits = engine.store().commits();
    w.window->storeCommitted();
  }
  // With nothing new drawn, or a frame the same as the one shown, the last frame stays up.
  const bool shows = l.drew && !w.renderer->frameUnchanged();
  if (shows) {
    if (!w.screenshot.empty()) {
      captureFrame(w, w.screenshot, w.saveScreenshot);
      w.screenshot.clear();
      w.saveScreenshot = nullptr;
    }
    if (lastFrame && !opts.screenshot.empty())
      captureFrame(w, opts.screenshot, [&](const std::string& png, std::string& error) {
        return kites::app::writeOutputFile(opts.screenshot, png, error);
      });
    // Count the drawing itself, not just its submission.
    if (l.bench || !l.firstFrameShown) w.renderer->finish();
    w.renderer->waitForPreviousFrame();
    w.window->present();
    w.renderer->frameSubmitted();
    if (!l.firstFrameShown) {
      l.firstFrameShown = true;
      l.firstFrameMs = msSinceProcessStart();
      char line[64];
      std::snprintf(line, sizeof line, "first frame drawn after %.0f ms", l.firstFrameMs);
      log::info(line);
    }
  }
  if (l.drew && l.bench &&
      l.frame - 1 >= std::min<int64_t>(10, l.total / 5)) {  // after the warm-up
    l.frameMs.push_back(secondsSince(start) * 1000.0);
    l.cpuMs.push_back((processCpuSeconds() - cpuStart) * 1000.0);
  }
  w.window->framesRun(l.frame);
  return running;
}

// Puts the headless backends back and closes the window; frees the loop. Returns the
// window's exit status.
int closeWindow(Loop& l) {
  Engine& engine = l.engine;
  OpenWindow& w = l.w;
  const WindowOptions& opts = l.opts;
  if (l.bench) reportFrameTimes(l.frameMs, l.cpuMs, opts.benchResult);
  if (opts.benchResult) {
    opts.benchResult->firstFrameMs = l.firstFrameMs;
    opts.benchResult->peakMb = peakResidentMb();
  }
  w.renderer->waitForPreviousFrame();
  engine.inputPump = l.previousPump;
  engine.drawHook = l.previousDraw;
  engine.replaySaver = nullptr;
  w.router.observer = nullptr;
  gWindow = nullptr;
  w.router.releaseAll();
  engine.setAudio(std::make_unique<NullAudio>());
  auto headless = std::make_unique<HeadlessDevice>();
  headless->reachable = !opts.offline;
  headless->setClock(engine.device().localClockTicks());  // the run's clock goes on
  headless->setUtcOffset(engine.device().utcOffsetSeconds());
  engine.setDevice(std::move(headless));
  w.window->onBackground = nullptr;
  engine.sceneLoadGate = nullptr;
  w.window->stopInterfaceInput();
  w.renderer.reset();
  engine.input().setStickAxis("Horizontal", 0);
  engine.input().setStickAxis("Vertical", 0);
  w.window.reset();
  int status = w.failedScreenshots > 0 ? 1 : 0;
  delete &l;
  return status;
}

}  // namespace

bool requestScreenshot(const std::string& path) {
  return requestScreenshot(path, [path](const std::string& png, std::string& error) {
    return kites::app::writeOutputFile(path, png, error);
  });
}

bool requestScreenshot(const std::string& shown, PngSaver save) {
  if (!gWindow) return false;
  gWindow->screenshot = shown;
  gWindow->saveScreenshot = std::move(save);
  return true;
}

bool showNotice(const std::string& text) {
  if (!gWindow) return false;
  gWindow->pendingNotice = text;
  return true;
}

int runWindowed(Engine& engine, const WindowOptions& opts, const WindowBackends& backends) {
  auto finished = [&opts](int status) {
    return opts.onFinished ? opts.onFinished(status) : status;
  };
  if (gWindow) {
    log::error("a window is already open");
    return finished(1);
  }
  bool bench = opts.benchFrames > 0;
  WindowRequest request;
  request.width = opts.width;
  request.height = opts.height;
  request.fullscreen = opts.fullscreen;
  request.vsync = opts.vsync && !bench;
  std::unique_ptr<Window> window;
  std::unique_ptr<WindowRenderer> renderer;
  if (!backends.open(engine, request, window, renderer)) return finished(kNoWindowExitCode);

  auto* loop = new Loop{engine, opts};
  OpenWindow& w = loop->w;
  w.window = std::move(window);
  w.renderer = std::move(renderer);
  w.window->startInterfaceInput();

  const std::string dataDir = engine.resources().dataDir();
  engine.setAudio(backends.audio(dataDir + "/sounds"));
  resumeLoopingSources(engine);
  std::unique_ptr<DeviceServices> device = backends.device(opts.offline);
  // The run's clock goes on from the one the first scene saw (--clock, or the system's).
  device->setClock(opts.clock ? *opts.clock : engine.device().localClockTicks());
  device->setUtcOffset(engine.device().utcOffsetSeconds());
  engine.setDevice(std::move(device));

  gWindow = &w;
  w.recorder = opts.recorder;
  if (w.recorder) {
    w.router.observer = [&w](RouterAction a, const std::string& path, float value) {
      w.recorder->routerAction(a, path, value);
    };
    engine.replaySaver = [&w] { w.saveRequested = true; };
  }
  loop->bench = bench;
  loop->total = bench ? opts.benchFrames : opts.frames;
  loop->previousPump = engine.inputPump;
  loop->previousDraw = engine.drawHook;
  loop->clockStart = std::chrono::steady_clock::now();
  engine.inputPump = [loop](Engine& e) {
    OpenWindow& w = loop->w;
    if (w.recorder) {
      w.recorder->setFrame(loop->frame);
      // Frames cover 1/60 s each; time they did not cover (a stall, a minimised window)
      // moves the clock in whole seconds, and the replay moves it the same way.
      double behind = secondsSince(loop->clockStart) - loop->frame * Engine::kTickSeconds -
                      loop->clockMovedSeconds;
      if (behind >= 1) {
        int64_t n = static_cast<int64_t>(behind);
        e.device().moveClock(n * 10000000);
        loop->clockMovedSeconds += n;
        w.recorder->clockMoved(n);
      }
    }
    if (w.saveRequested) saveReplay(*loop, e);
    if (loop->opts.beforeInput) loop->opts.beforeInput(e, loop->frame);
    if (!w.pendingNotice.empty()) {
      w.renderer->setNotice(w.pendingNotice);
      w.noticeUntil = loop->frame + kNoticeFrames;
      w.pendingNotice.clear();
    }
    if (w.noticeUntil <= loop->frame) w.renderer->setNotice("");
    const GameObject* only = loop->opts.inputOnly ? loop->opts.inputOnly() : nullptr;
    pumpWindowInput(e, w, only, &loop->opts.onWatchBack);
    if (loop->opts.perFrame) loop->opts.perFrame(e, loop->frame);
    if (loop->previousPump) loop->previousPump(e);
  };
  loop->loadsShown = engine.scenesLoaded();
  engine.drawHook = [loop](Engine& e) {
    // A scene that loaded at the end of this frame has not started: its labels and its
    // camera are not set yet, so the screen keeps the last frame until the next one. The
    // last frame of a run is drawn all the same, for its screenshot.
    const bool justLoaded = e.scenesLoaded() != loop->loadsShown;
    loop->loadsShown = e.scenesLoaded();
    const bool last = loop->total > 0 && loop->frame + 1 >= loop->total;
    loop->drew = loop->drawThisFrame && (!justLoaded || last);
    if (!loop->drew) return;
    OpenWindow& w = loop->w;
    // A screenshot reads the frame back: it is drawn even when the window shows it already.
    if (!w.screenshot.empty() || (last && !loop->opts.screenshot.empty())) w.renderer->redrawNext();
    const Vec2 size = w.window->size(), pixels = w.window->pixels();
    w.renderer->drawScene(e, size, pixels);
    w.window->newInterfaceFrame();
    w.renderer->drawInterface(e, w.router, w.mouse, size, pixels);
    if (loop->previousDraw) loop->previousDraw(e);
  };
  // The first scene came with the files it needs; a page may still be fetching the rest.
  engine.sceneLoadGate = [loop, first = engine.sceneName()](const std::string& scene) {
    return scene == first || loop->w.window->laterFilesReady();
  };
  // A page's hidden tab runs no frames until it is shown again: it goes to the
  // background at once, not at the next frame.
  w.window->onBackground = [loop](bool background) {
    setPaused(loop->engine, loop->w, background);
  };
  loop->paceStart = std::chrono::steady_clock::now();
  const int64_t total = loop->total;
  return w.window->runFrames([loop, total] { return total != 0 && runOneFrame(*loop); },
                             [loop] {
                               auto onFinished = loop->opts.onFinished;
                               int status = closeWindow(*loop);
                               return onFinished ? onFinished(status) : status;
                             });
}

}  // namespace eng
