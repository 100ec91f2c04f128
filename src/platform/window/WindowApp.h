#pragma once
// The windowed game: an SDL2 window with OpenGL 3.3 drawing, Dear ImGui for the
// interface, mouse, touch and keys, SDL_mixer sound, and the real device services.
// It runs the same Engine::runFrame as the headless runner.
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class Engine;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  int64_t frames = -1;           // stop after this many frames; -1 = until the player quits
  std::string screenshot;        // PNG written after the last frame, when set
  int64_t benchFrames = 0;       // > 0: run this many frames and print frame-time figures
  bool vsync = true;
  // Called in each frame's input phase, after the window's own events, with the number
  // of the frame about to run (0 for the first). Replays feed their events here.
  std::function<void(Engine&, int64_t frame)> perFrame;
};

// Runs until the player quits (or opts.frames have run). Installs the SDL audio and
// device backends on the engine. Returns the process exit status.
int runWindowed(Engine& engine, const WindowOptions& opts);

// Asks the window to save the next drawn frame as a PNG. Returns false (and does
// nothing) when no window is open.
bool requestScreenshot(const std::string& path);

}  // namespace eng
