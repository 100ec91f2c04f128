#pragma once
// The windowed game: an SDL2 window with OpenGL 3.3 drawing, Dear ImGui for the
// interface, mouse, touch and keys, SDL_mixer sound, and the real device services.
// It runs the same Engine::runFrame as the headless runner.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kites::app {
class ReplayRecorder;
}

namespace eng {

class Engine;

// Frame-time figures of a benchmark run, in milliseconds.
struct FrameTimes {
  double medianMs = 0, p99Ms = 0;  // wall time of runFrame, drawing and swap (vsync off)
  double cpuMedianMs = 0;          // CPU time of every thread of the process
  double firstFrameMs = 0;         // from the process's start to the first frame drawn
  double peakMb = 0;               // the most resident memory the process has held
};

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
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
  // Called in each frame's input phase, after the window's own events, with the number
  // of the frame about to run (0 for the first). Replays feed their events here.
  std::function<void(Engine&, int64_t frame)> perFrame;
  // In the browser, where runWindowed returns at once and the page runs the frames:
  // called with the window's exit status once the last frame has run; returns the run's.
  std::function<int(int status)> onFinished;
};

// Exit status of runWindowed when no window with OpenGL 3.3 (or ES 3.0) can be opened.
inline constexpr int kNoWindowExitCode = 3;

// Runs until the player quits (or opts.frames have run). Installs the SDL audio and
// device backends on the engine for the run, and headless ones again after it.
// Returns the process exit status: 0, 1 when a screenshot could not be written, or
// kNoWindowExitCode.
int runWindowed(Engine& engine, const WindowOptions& opts);

// Writes a screenshot's PNG bytes somewhere; false with a reason when it could not.
using PngSaver = std::function<bool(const std::string& png, std::string& error)>;

// Asks the window to save the next drawn frame as a PNG. Returns false (and does
// nothing) when no window is open. `shown` names the file in log lines.
bool requestScreenshot(const std::string& path);
bool requestScreenshot(const std::string& shown, PngSaver save);

}  // namespace eng
