#include "app/WindowApp.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <sys/resource.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "app/AppFiles.h"
#include "app/ReplayRecorder.h"
#include "backend/gl/Gl.h"
#include "backend/gl/PictureCache.h"
#include "backend/gl/Png.h"
#include "backend/gl/SceneRenderer.h"
#include "backend/gl/UiRenderer.h"
#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlDevice.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "backend/web/WebDevice.h"
#include "backend/web/WebPage.h"
#endif
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/Audio.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/PointerRouter.h"

namespace eng {

namespace {

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
// The software GL driver takes and frees buffers of a frame's size (a few MB) every
// frame. With glibc's sliding defaults each came from a fresh mapping or from the top of
// a heap just trimmed: a thousand page faults a frame. Fixed thresholds above that size
// keep those buffers in the heap.
constexpr int kMmapThresholdBytes = 8 << 20;
constexpr int kTrimThresholdBytes = 16 << 20;
#endif

// Frames run to catch up with the clock in one go; a longer stall is not made up.
constexpr int kMaxCatchUpFrames = 6;
constexpr int64_t kNoticeFrames = 300;  // how long the window's notice shows
constexpr const char* kSaveReplayKey = "f5";

// Key names of Input.h; keys without a name there are left out.
std::string keyName(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(k - SDLK_F1 + 1);
  switch (k) {
    case SDLK_SPACE:
      return "space";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "return";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_TAB:
      return "tab";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return "shift";
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return "ctrl";
    default:
      return "";
  }
}

// One open window: its GL context, the drawing and the interface routing.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<PictureCache> pictures;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<UiRenderer> ui;
  bool uiInput = false;  // ImGui's SDL side is running
  PointerRouter router;
  std::vector<SDL_Event> pending;  // pointer and key events for the next input phase
  std::string screenshot;          // requested for the next drawn frame
  PngSaver saveScreenshot;
  int failedScreenshots = 0;
  Vec2 mouse{-1, -1};  // canvas position of the mouse, negative when away
  bool paused = false;
  bool minimized = false;
  Ref<TextField> typingField;         // the field that has the text input open
  SDL_GameController* pad = nullptr;  // the first gamepad plugged in; its left stick steers
  float stickX = 0, stickY = 0;       // as last given to the game
  kites::app::ReplayRecorder* recorder = nullptr;
  bool saveRequested = false;
  int64_t noticeUntil = 0;  // frame at which the notice goes
};

// Lets go of every key and button, telling the recorder each key that comes up (the
// buttons it hears from the router).
void releaseEverything(Engine& engine, Window& w) {
  w.router.releaseAll();
  if (w.recorder)
    for (const std::string& k : engine.input().heldKeys()) w.recorder->key(k, false);
  engine.input().releaseAll();
}

Window* gWindow = nullptr;

bool createContext(Window& w) {
  struct Attempt {
    int profile, major, minor;
    bool es;
  };
  for (Attempt a : {Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                    Attempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}}) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    w.context = SDL_GL_CreateContext(w.window);
    if (w.context) {
      gl::setEsContext(a.es);
      return true;
    }
  }
  return false;
}

Vec2 windowSize(const Window& w) {
  int x = 1, y = 1;
  SDL_GetWindowSize(w.window, &x, &y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

Vec2 toCanvas(const Window& w, float x, float y) {
  Vec2 size = windowSize(w);
  return CanvasFit::forWindow(size.x, size.y).toCanvas({x, y});
}

bool captureFrame(Window& w, const std::string& path, const PngSaver& save) {
  int dw = 1, dh = 1;
  SDL_GL_GetDrawableSize(w.window, &dw, &dh);
  PixelImage img;
  img.width = dw;
  img.height = dh;
  img.rgba.resize(static_cast<size_t>(dw) * dh * 4);
  std::vector<uint8_t> rows(img.rgba.size());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, dw, dh, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  size_t stride = static_cast<size_t>(dw) * 4;
  for (int y = 0; y < dh; ++y)  // GL's rows start at the bottom
    std::copy_n(&rows[static_cast<size_t>(dh - 1 - y) * stride], stride, &img.rgba[y * stride]);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  std::string png, why = "the picture could not be encoded";
  if (!encodePng(img, png) || !save(png, why)) {
    log::error("screenshot could not be written: " + path + " (" + why + ")");
    ++w.failedScreenshots;
    return false;
  }
  log::info("screenshot written: " + path);
  return true;
}

void setPaused(Engine& engine, Window& w, bool paused) {
  if (w.paused == paused) return;
  w.paused = paused;
  if (paused) releaseEverything(engine, w);
  if (w.recorder) w.recorder->appPause(paused);
  engine.notifyAppPause(paused);
}

// Events that act at once; pointer and key events wait for the frame's input phase.
bool handleEvent(Engine& engine, Window& w, const SDL_Event& ev) {
  if (w.uiInput) ImGui_ImplSDL2_ProcessEvent(&ev);  // typing into the focused field
  switch (ev.type) {
    case SDL_QUIT:
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      setPaused(engine, w, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setPaused(engine, w, false);
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return false;
        case SDL_WINDOWEVENT_MINIMIZED:
          w.minimized = true;
          setPaused(engine, w, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (w.minimized) {
            w.minimized = false;
            setPaused(engine, w, false);
          }
          break;
        case SDL_WINDOWEVENT_LEAVE:
          w.mouse = {-1, -1};
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          w.pending.push_back(ev);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
        bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      w.pending.push_back(ev);
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which != SDL_TOUCH_MOUSEID)
        w.mouse = toCanvas(w, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      w.pending.push_back(ev);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (!w.pad) w.pad = SDL_GameControllerOpen(ev.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (w.pad &&
          ev.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(w.pad))) {
        SDL_GameControllerClose(w.pad);
        w.pad = nullptr;
        engine.input().setStickAxis("Horizontal", 0);
        engine.input().setStickAxis("Vertical", 0);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      w.pending.push_back(ev);
      break;
    default:
      break;
  }
  return true;
}

int64_t fingerPointer(SDL_FingerID id) {
  return id >= 0 ? static_cast<int64_t>(id) : static_cast<int64_t>(id) - 1000000;
}

// The window's share of the input phase: keys, hotkeys, pointers, typed text.
void pumpWindowInput(Engine& engine, Window& w) {
  std::vector<SDL_Event> events;
  events.swap(w.pending);
  bool typing = w.router.focusedField() != nullptr;
  Vec2 size = windowSize(w);
  for (const SDL_Event& ev : events) {
    switch (ev.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (typing && ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE)
          w.router.clearFocus();  // Escape leaves the field; the game does not see it
        if (ev.key.repeat || typing) break;
        std::string name = keyName(ev.key.keysym.sym);
        if (name.empty()) break;
        bool down = ev.type == SDL_KEYDOWN;
        if (name == kSaveReplayKey) {  // the window's own key; the game never sees it
          if (down) w.saveRequested = true;
          break;
        }
        if (w.recorder) w.recorder->key(name, down);
        engine.input().setKey(name, down);
        if (down) {
          w.router.keyDown(engine, name);
        } else {
          w.router.keyUp(engine, name);
        }
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        // A resting stick never sits exactly on 0: small values read as centred.
        float v = ev.caxis.value / 32767.0f;
        if (std::abs(v) < 0.2f) v = 0;
        const char* axis = ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX   ? "Horizontal"
                           : ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? "Vertical"
                                                                        : nullptr;
        if (!axis) break;
        if (axis[0] == 'V') v = -v;
        float& last = axis[0] == 'V' ? w.stickY : w.stickX;
        if (w.recorder && v != last) w.recorder->stick(axis, v);
        last = v;
        engine.input().setStickAxis(axis, v);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events; their copies as mouse events are skipped.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        Vec2 p = toCanvas(w, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
        if (ev.type == SDL_MOUSEBUTTONDOWN) {
          w.router.pointerDown(engine, PointerRouter::kMouse, p);
        } else {
          w.router.pointerUp(engine, PointerRouter::kMouse, p);
        }
        break;
      }
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        w.router.pointerMove(
            engine, PointerRouter::kMouse,
            toCanvas(w, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Vec2 p = CanvasFit::forWindow(size.x, size.y)
                     .toCanvas({ev.tfinger.x * size.x, ev.tfinger.y * size.y});
        int64_t id = fingerPointer(ev.tfinger.fingerId);
        if (ev.type == SDL_FINGERDOWN) {
          w.router.pointerDown(engine, id, p);
        } else if (ev.type == SDL_FINGERUP) {
          w.router.pointerUp(engine, id, p);
        } else {
          w.router.pointerMove(engine, id, p);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        releaseEverything(engine, w);
        break;
      default:
        break;
    }
  }
  for (auto& [field, text] : w.ui->takeEdits())
    if (TextField* f = field.get()) {
      if (w.recorder) w.recorder->typed(f->gameObject().path(), text);
      f->setText(text);
    }
  // Phones show their keyboard while a field takes text.
  TextField* focused = w.router.focusedField();
  if (focused != w.typingField.get()) {
    if (focused) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
#ifdef __EMSCRIPTEN__
    web::showKeyboard(focused != nullptr);
#endif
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

// CPU time of the whole process, every thread (the software rasteriser's too).
double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

const auto kLoadedAt = std::chrono::steady_clock::now();

// Milliseconds since the process started: from the kernel's start time (in steps of a
// clock tick, 10 ms), so that loading the libraries counts too; from when this file's
// statics were set up where that cannot be read.
double msSinceProcessStart() {
#ifdef __linux__
  std::ifstream f("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  timespec now{};
  long hz = sysconf(_SC_CLK_TCK);
  if (close != std::string::npos && hz > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)  // field 22: start time, in ticks since boot
      if (i == 22)
        return (now.tv_sec + now.tv_nsec * 1e-9 - std::stod(field) / static_cast<double>(hz)) *
               1000.0;
  }
#endif
  return secondsSince(kLoadedAt) * 1000.0;
}

// The most memory the process has held at once, in MB (0 where it cannot be read).
double peakResidentMb() {
#ifdef __EMSCRIPTEN__
  return 0;
#else
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return u.ru_maxrss / 1024.0;  // kilobytes on Linux
#endif
}

void reportFrameTimes(const std::vector<double>& wallMs, const std::vector<double>& cpuMs,
                      FrameTimes* out) {
  if (wallMs.empty()) return;
  if (out) {
    out->medianMs = percentile(wallMs, 0.5);
    out->p99Ms = percentile(wallMs, 0.99);
    out->cpuMedianMs = percentile(cpuMs, 0.5);
  }
  std::printf(
      "frame time over %zu frames: median %.2f ms, p99 %.2f ms (cpu time: median %.2f ms, p99 %.2f "
      "ms)\n",
      wallMs.size(), percentile(wallMs, 0.5), percentile(wallMs, 0.99), percentile(cpuMs, 0.5),
      percentile(cpuMs, 0.99));
  std::printf("peak memory: %.1f MB\n", peakResidentMb());
  std::fflush(stdout);
}

// What the frame loop carries from one frame to the next.
struct Loop {
  Engine& engine;
  Window& w;
  WindowOptions opts;
  bool bench = false;
  int64_t total = -1;
  int64_t frame = 0;
  bool running = true;
  bool drawThisFrame = true;
  // Whether this frame drew; the scene loads already shown.
  bool drew = false;
  uint64_t loadsShown = 0;
  uint64_t savedCommits = 0;  // store commits already handed to the browser's storage
  std::vector<double> frameMs, cpuMs;
  std::chrono::steady_clock::time_point clockStart;
  int64_t clockMovedSeconds = 0;
  // Frames are paced from here: frame n is due n/60 s after paceStart + paceFrame.
  std::chrono::steady_clock::time_point paceStart;
  int64_t paceFrame = 0;
  std::function<void(Engine&)> previousPump, previousDraw;
  bool firstFrameShown = false;
  double firstFrameMs = 0;  // since the process started
#ifndef __EMSCRIPTEN__
  GLsync previousFrameDone = nullptr;  // fence after the last swap
#endif
};

// Waits until the GPU has finished the frame before this one, so that at most one
// frame is queued: a software driver otherwise keeps taking frames (and memory) for as
// long as the loop outruns it. The browser paces the frames itself.
void waitForPreviousFrame(Loop& l) {
#ifndef __EMSCRIPTEN__
  if (!l.previousFrameDone) return;
  glClientWaitSync(l.previousFrameDone, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);  // 1 s
  glDeleteSync(l.previousFrameDone);
  l.previousFrameDone = nullptr;
#else
  (void)l;
#endif
}

void fenceThisFrame(Loop& l) {
#ifndef __EMSCRIPTEN__
  l.previousFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#else
  (void)l;
#endif
}

void saveReplay(Loop& l, Engine& e) {
  Window& w = l.w;
  w.saveRequested = false;
  w.noticeUntil = l.frame + kNoticeFrames;
  if (!w.recorder) {
    w.ui->notice = "Nothing is recorded while a replay plays";
    log::info("no replay is being recorded in this run, so none was saved");
    return;
  }
  std::string path, why;
  if (w.recorder->save(l.opts.replayFolder, l.frame, e.device().localClockTicks(), path, why)) {
    log::info("replay saved to " + path + " (" + std::to_string(l.frame) + " frames)");
    w.ui->notice = "Replay saved: " + path;
  } else {
    log::error("replay not saved: " + why);
    w.ui->notice = "Replay not saved: " + why;
  }
}

// Polls events and runs the frames that are due; false once the run is over.
bool runOneFrame(Loop& l) {
  Engine& engine = l.engine;
  Window& w = l.w;
  const WindowOptions& opts = l.opts;
#ifdef __EMSCRIPTEN__
  web::pumpKeyboard();
#endif
  SDL_Event ev;
  while (SDL_PollEvent(&ev))
    if (!handleEvent(engine, w, ev)) return false;
  if (w.minimized && !l.bench && l.total < 0) {
#ifndef __EMSCRIPTEN__
    SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw; the game waits too
#endif
    l.paceStart = std::chrono::steady_clock::now();
    l.paceFrame = l.frame;
    return true;
  }
  int steps = 1;
  if (!opts.fixedStep && !l.bench) {
    double ahead = secondsSince(l.paceStart) - (l.frame - l.paceFrame) * Engine::kTickSeconds;
    if (ahead < 0) {  // the next frame is not due yet
#ifndef __EMSCRIPTEN__
      SDL_Delay(1);
#endif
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
  for (int i = 0; i < steps && running; ++i) {
    // Only the newest of the frames run together is drawn.
    l.drawThisFrame = i == steps - 1;
    engine.runFrame(Engine::kTickSeconds);
    lastFrame = l.total > 0 && l.frame + 1 >= l.total;
    ++l.frame;
    if (lastFrame || engine.quitRequested()) running = false;
  }
  l.drawThisFrame = true;
#ifdef __EMSCRIPTEN__
  // A closed tab runs no more code: every commit goes to the browser's storage at once.
  if (engine.store().commits() != l.savedCommits) {
    l.savedCommits = engine.store().commits();
    web::saveFiles();
  }
#endif
  // With nothing new drawn, the last frame stays up.
  if (l.drew) {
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
    if (l.bench || !l.firstFrameShown) glFinish();
    waitForPreviousFrame(l);
    SDL_GL_SwapWindow(w.window);
    fenceThisFrame(l);
    if (!l.firstFrameShown) {
      l.firstFrameShown = true;
      l.firstFrameMs = msSinceProcessStart();
      char line[64];
      std::snprintf(line, sizeof line, "first frame drawn after %.0f ms", l.firstFrameMs);
      log::info(line);
    }
    if (l.bench && l.frame - 1 >= std::min<int64_t>(10, l.total / 5)) {  // after the warm-up
      l.frameMs.push_back(secondsSince(start) * 1000.0);
      l.cpuMs.push_back((processCpuSeconds() - cpuStart) * 1000.0);
    }
  }
#ifdef __EMSCRIPTEN__
  web::framesRun(l.frame);
#endif
  return running;
}

// Puts the headless backends back and closes the window; frees the loop.
void closeWindow(Loop& l) {
  Engine& engine = l.engine;
  Window& w = l.w;
  const WindowOptions& opts = l.opts;
  if (l.bench) reportFrameTimes(l.frameMs, l.cpuMs, opts.benchResult);
  if (opts.benchResult) {
    opts.benchResult->firstFrameMs = l.firstFrameMs;
    opts.benchResult->peakMb = peakResidentMb();
  }
  waitForPreviousFrame(l);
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
  engine.setDevice(std::move(headless));
  if (w.uiInput) ImGui_ImplSDL2_Shutdown();
  w.ui.reset();
  w.scene.reset();
  w.pictures.reset();
  if (w.pad) SDL_GameControllerClose(w.pad);
  engine.input().setStickAxis("Horizontal", 0);
  engine.input().setStickAxis("Vertical", 0);
  SDL_GL_DeleteContext(w.context);
  SDL_DestroyWindow(w.window);
  SDL_Quit();
  delete &l;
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

int runWindowed(Engine& engine, const WindowOptions& opts) {
  if (gWindow) {
    log::error("a window is already open");
    return 1;
  }
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
  mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
  mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
#endif
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    log::error(std::string("no window can open: ") + SDL_GetError());
    return kNoWindowExitCode;
  }
  // Gamepads are optional: without the subsystem the stick simply reads as centred.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::info(std::string("no gamepad support: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Window w;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = opts.width, height = opts.height;
#ifdef __EMSCRIPTEN__
  web::pageSize(width, height);  // the canvas fills the page
#endif
  w.window = SDL_CreateWindow("Kites", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(width, 64), std::max(height, 64), flags);
  if (!w.window || !createContext(w)) {
    log::error(std::string("no OpenGL 3.3 window can open: ") + SDL_GetError());
    if (w.window) SDL_DestroyWindow(w.window);
    SDL_Quit();
    return kNoWindowExitCode;
  }
  SDL_GL_MakeCurrent(w.window, w.context);
  bool bench = opts.benchFrames > 0;
  SDL_GL_SetSwapInterval(opts.vsync && !bench ? 1 : 0);
  std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  log::info(std::string("window: OpenGL ") +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " + renderer);

  const std::string dataDir = engine.resources().dataDir();
  w.pictures = std::make_unique<PictureCache>(dataDir + "/pictures");
  w.ui = std::make_unique<UiRenderer>(*w.pictures);
  // ImGui's platform side: keys, typed text and the clock, from SDL.
  w.uiInput = ImGui_ImplSDL2_InitForOpenGL(w.window, w.context);
  if (!w.uiInput) log::error("interface input could not start: typing into fields will not work");
  SDL_StopTextInput();

  engine.setAudio(std::make_unique<SdlAudio>(dataDir + "/sounds"));
  resumeLoopingSources(engine);
#ifdef __EMSCRIPTEN__
  auto device = std::make_unique<WebDevice>(opts.offline);
#else
  auto device = std::make_unique<SdlDevice>(opts.offline);
#endif
  // The run's clock goes on from the one the first scene saw (--clock, or the system's).
  device->setClock(opts.clock ? *opts.clock : engine.device().localClockTicks());
  engine.setDevice(std::move(device));

  gWindow = &w;
  w.recorder = opts.recorder;
  if (w.recorder) {
    w.router.observer = [&w](RouterAction a, const std::string& path, float value) {
      w.recorder->routerAction(a, path, value);
    };
    engine.replaySaver = [&w] { w.saveRequested = true; };
  }
  auto* loop = new Loop{engine, w, opts};
  loop->bench = bench;
  loop->total = bench ? opts.benchFrames : opts.frames;
  loop->previousPump = engine.inputPump;
  loop->previousDraw = engine.drawHook;
  loop->clockStart = std::chrono::steady_clock::now();
  engine.inputPump = [loop](Engine& e) {
    Window& w = loop->w;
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
    if (w.noticeUntil <= loop->frame) w.ui->notice.clear();
    pumpWindowInput(e, w);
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
    Window& w = loop->w;
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(w.window, &dw, &dh);
    if (w.ui->coversWindow(e, windowSize(w))) {
      glViewport(0, 0, dw, dh);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      // Built at the first frame that shows the scene: the menu never does.
      if (!w.scene) {
        auto start = std::chrono::steady_clock::now();
        w.scene = std::make_unique<SceneRenderer>(*w.pictures);
        char line[64];
        std::snprintf(line, sizeof line, "3D drawing set up in %.0f ms",
                      secondsSince(start) * 1000.0);
        log::info(line);
      }
      w.scene->draw(e, dw, dh);
    }
    if (w.uiInput) ImGui_ImplSDL2_NewFrame();
    w.ui->draw(e, w.router, w.mouse, windowSize(w),
               {static_cast<float>(dw), static_cast<float>(dh)});
    if (loop->previousDraw) loop->previousDraw(e);
  };
  loop->paceStart = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: frames run from its animation frames. This call never
  // returns; the stack below it stays alive, and the loop's end is reported through
  // onFinished.
  web::onVisibility([loop](bool hidden) {
    log::info(hidden ? "tab hidden: the game goes to the background"
                     : "tab shown: the game comes back to the foreground");
    setPaused(loop->engine, loop->w, hidden);
  });
  loop->running = loop->total != 0;
  emscripten_set_main_loop_arg(
      [](void* arg) {
        Loop* l = static_cast<Loop*>(arg);
        if (l->running) l->running = runOneFrame(*l);
        if (l->running) return;
        emscripten_cancel_main_loop();
        auto finished = l->opts.onFinished;
        int shots = l->w.failedScreenshots;
        closeWindow(*l);
        int status = finished ? finished(shots > 0 ? 1 : 0) : 0;
        web::saveFiles();
        web::runEnded(status);
      },
      loop, 0, 1);
  return 0;
#else
  bool running = loop->total != 0;
  while (running) running = runOneFrame(*loop);
  int status = w.failedScreenshots > 0 ? 1 : 0;
  closeWindow(*loop);
  return status;
#endif
}

}  // namespace eng
