#pragma once
// The windowed game: the same Engine::runFrame as the headless runner, paced by the clock
// or one frame per drawn frame, with input from a window, drawing into it, screenshots,
// frame-time figures and the replay recorder. The window, its drawing, sound and device
// come from backends this file only knows by their interfaces.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/FrameTimes.h"
#include "platform/Device.h"
#include "platform/audio/Audio.h"
#include "platform/window/Window.h"
#include "platform/window/WindowRenderer.h"

namespace kites::app {
class ReplayRecorder;
}

namespace eng {

class Engine;
class GameObject;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // Insets to lay the interface out for in place of the window's own (a notch tried on
  // a desktop), in points.
  std::optional<SafeArea> safeArea;
  int64_t frames = -1;      // stop after this many frames; -1 = until the player quits
  std::string screenshot;   // PNG written after the last frame, when set
  int64_t benchFrames = 0;  // > 0: run this many frames (vsync off, fixed step) and
                            // print frame-time figures, leaving out the warm-up frames
  bool vsync = true;
  // Frames run one per drawn frame whatever the clock says (replays, screenshots);
  // otherwise they are paced by the clock. A frame always covers exactly 1/60 s.
  bool fixedStep = false;
  // Network reachability reports false (the desktop is otherwise taken as online).
  bool offline = false;
  // Sets the device clock (local ticks) when the window opens; it then runs on from there.
  std::optional<uint64_t> clock;
  // Hears every input event, and the clock kept up with the system clock, while set;
  // the save key (F5) and Engine::saveReplay write its replay into replayFolder.
  kites::app::ReplayRecorder* recorder = nullptr;
  std::string replayFolder;
  FrameTimes* benchResult = nullptr;  // with benchFrames: the figures are written here too
  // A shared match being watched: the frames to run for each frame drawn (0: none, the
  // last frame stays up and only the watch bar takes input). Unset or below 0: as usual.
  std::function<int()> watchSpeed;
  // While it returns an object, fingers and the mouse reach only the buttons under it,
  // and the keys none, but the back key calls onWatchBack.
  std::function<const GameObject*()> inputOnly;
  std::function<void()> onWatchBack;
  // Called in each frame's input phase before the window's own events, with the number
  // of the frame about to run: what must see the state the frames before left.
  std::function<void(Engine&, int64_t frame)> beforeInput;
  // Called in each frame's input phase, after the window's own events, with the number
  // of the frame about to run (0 for the first). Replays feed their events here.
  std::function<void(Engine&, int64_t frame)> perFrame;
  // Called once the window's run is over (or could not start) with its exit status;
  // returns the run's. In a page the browser runs the frames after runWindowed has
  // returned, and this is how the run ends.
  std::function<int(int status)> onFinished;
};

// The backends a windowed run is built from, each asked for in turn.
struct WindowBackends {
  // Opens the window and the drawing in it (pictures under the engine's data folder);
  // false, with error lines, when no window can open.
  std::function<bool(Engine& engine, const WindowRequest& request, std::unique_ptr<Window>& window,
                     std::unique_ptr<WindowRenderer>& renderer)>
      open;
  // The sound device, playing the clips of soundsDir.
  std::function<std::unique_ptr<AudioBackend>(const std::string& soundsDir)> audio;
  // The device services; offline: reachability reports false.
  std::function<std::unique_ptr<DeviceServices>(bool offline)> device;
  // Before the first scene: the window's own screens (house ads drawn full screen, the
  // game service's), objects the engine keeps. May be null.
  std::function<void(Engine&)> addScreens;
  // A page learns how a run that never opened the window ended. May be null.
  std::function<void(int status)> reportExit;
};

// Exit status of runWindowed when no window with OpenGL 3.3 (or ES 3.0) can be opened.
inline constexpr int kNoWindowExitCode = 3;

// Runs until the player quits (or opts.frames have run). Installs the window's audio and
// device on the engine for the run, and headless ones again after it. Returns the
// process exit status: 0, 1 when a screenshot could not be written, or kNoWindowExitCode
// (passed through opts.onFinished).
int runWindowed(Engine& engine, const WindowOptions& opts, const WindowBackends& backends);

// Writes a screenshot's PNG bytes somewhere; false with a reason when it could not.
using PngSaver = std::function<bool(const std::string& png, std::string& error)>;

// Asks the window to save the next drawn frame as a PNG. Returns false (and does
// nothing) when no window is open. `shown` names the file in log lines.
bool requestScreenshot(const std::string& path);
// A line on screen for a few seconds; false (and nothing shown) when no window is open.
bool showNotice(const std::string& text);
bool requestScreenshot(const std::string& shown, PngSaver save);

}  // namespace eng
