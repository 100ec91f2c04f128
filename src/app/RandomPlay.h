#pragma once
// A restless player for soak runs: clicks, holds and types on whatever the screen
// offers, now and then presses the back key, and watches for a screen with no way out.
#include <cstdint>
#include <string>

namespace eng {
class Engine;
}

namespace kites::app {

struct RandomPlayOptions {
  uint32_t seed = 1;
  int64_t frames = 3600;
  // Frames with nothing to press before the back key is tried, and after it.
  int64_t patienceFrames = 600;
  int64_t backKeyFrames = 120;
};

struct RandomPlayResult {
  int64_t framesRun = 0;
  int actions = 0;
  bool quit = false;        // the game asked to quit (a way out, too)
  int64_t stuckFrame = -1;  // the frame a screen without a way out began, or -1
  std::string stuckScreen;  // the active objects with widgets at that moment
  bool stuck() const { return stuckFrame >= 0; }
};

// Plays the engine's current scene (and any it moves on to) until `frames` have run,
// the game quits, or a screen is stuck: nothing interactable for patienceFrames, and
// still nothing backKeyFrames after the back key.
RandomPlayResult randomPlay(eng::Engine& engine, const RandomPlayOptions& options);

// Visible, interactable buttons, sliders, drop-downs and text fields on screen.
int usableWidgets(eng::Engine& engine);

}  // namespace kites::app
