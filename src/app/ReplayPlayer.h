#pragma once
// Feeds a parsed replay script into a running engine, frame by frame, the way a
// player's fingers and keys would: a hidden, locked or covered widget ignores the event,
// and a key presses the buttons that carry it as their hotkey.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ReplayScript.h"
#include "platform/ui/PointerRouter.h"

namespace eng {
class Engine;
}

namespace kites::app {

struct ReplayOptions {
  // Any run-time problem (missing object or widget, an event the widget ignored, a
  // dump that cannot be written) stops the replay; otherwise it is a log line.
  bool strict = false;
  // Folder that the script's dump and screenshot files are relative to.
  std::string outputDir;
  // Asks the window for a screenshot, to be written by `save`; empty when there is no
  // window. `shown` names the file in log lines.
  std::function<bool(const std::string& shown,
                     std::function<bool(const std::string& png, std::string& error)> save)>
      screenshot;
};

class OutputFolder;

class ReplayPlayer {
 public:
  ReplayPlayer(ReplayScript script, ReplayOptions options);
  ~ReplayPlayer();
  ReplayPlayer(ReplayPlayer&&) noexcept;

  // Runs the events due at `frame` (the number of frames run before this one), in
  // file order. Call in the engine's input phase.
  void runFrame(eng::Engine& engine, int64_t frame);

  // A strict-mode problem stopped the replay; failure() names the script line.
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  // Events not run yet (their frame was never reached).
  size_t pendingEvents() const { return script_.events.size() - next_; }
  // Dumps the script asked for that could not be written.
  int failedWrites() const { return failedWrites_; }

 private:
  void run(eng::Engine& engine, const ReplayEvent& e, int64_t frame);
  // An event that could not do what it says: `ignored` is true when the widget was
  // there but hidden or locked, as it would be for a player (an info line); otherwise
  // it is an error line.
  void problem(const ReplayEvent& e, const std::string& what, bool ignored);
  std::string where(const ReplayEvent& e) const;
  std::string outputPath(const std::string& name) const;

  ReplayScript script_;
  ReplayOptions options_;
  std::unique_ptr<OutputFolder> folder_;  // opened once, at the start
  int failedWrites_ = 0;
  size_t next_ = 0;
  bool failed_ = false;
  std::string failure_;
  // Key events press the buttons with that hotkey, as the window's keyboard does.
  eng::PointerRouter keys_;
};

}  // namespace kites::app
