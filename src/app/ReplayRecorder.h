#pragma once
// Records a windowed run as a replay script: how it started (seed, clock, the whole
// store) and every input event at the frame whose input phase played it, so that the
// headless runner or the window plays the run again to the same state.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/PointerRouter.h"

namespace eng {
class Engine;
}

namespace kites::app {

// The "@set" and "@set-string" lines that give a fresh store these values. A value no
// line can carry exactly is left out with an error line naming its key.
std::string storeStartLines(const std::map<std::string, int32_t>& ints,
                            const std::map<std::string, std::string>& strings);

class ReplayRecorder {
 public:
  // Takes the start: call once the store's start values are in and before the first
  // scene loads, with the seed the run uses.
  void begin(eng::Engine& engine, uint32_t seed, int scene, bool offline);

  // The frame whose input phase comes next (the number of frames run before it).
  void setFrame(int64_t frame) { frame_ = frame; }

  void routerAction(eng::RouterAction a, const std::string& path, float value);
  void key(const std::string& name, bool down);
  void stick(const std::string& axis, float value);
  void typed(const std::string& path, const std::string& text);
  void appPause(bool paused);
  void clockMoved(int64_t seconds);
  // The player's skip, close or click on a house ad, and the ad services' settings of the
  // run: headless, ads are drawn by no overlay and a video closes itself unless told.
  void adAction(const std::string& action);
  void service(const std::string& name, const std::string& value);

  // The replay of the first `framesRun` frames.
  std::string text(int64_t framesRun) const;
  // Writes it into `folder` as replay-<local date>-<time>.txt (a -2, -3... suffix when
  // taken): an existing file is never replaced, the file appears whole or not at all,
  // and `folder` is never entered through a link. Sets `path`, or `error` on failure
  // (and then leaves nothing behind).
  bool save(const std::string& folder, int64_t framesRun, uint64_t localTicks, std::string& path,
            std::string& error) const;

 private:
  void add(const std::string& event);

  std::string header_;
  std::vector<std::string> lines_;
  int64_t frame_ = 0;
};

}  // namespace kites::app
