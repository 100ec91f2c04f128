#pragma once
// A replay script: one input event per line, "<frame> <verb> <args>", run at the start
// of that frame. The whole file is checked before a run starts.
#include <cstdint>
#include <string>
#include <vector>

namespace kites::app {

enum class ReplayVerb {
  kClick,
  kPress,
  kRelease,
  kType,
  kSelect,
  kSlide,
  kKey,
  kBackground,
  kForeground,
  kDump,
  kScreenshot,
  kClock,
};

const char* verbName(ReplayVerb v);

struct ReplayEvent {
  int64_t frame = 0;  // 0 = the first frame run
  ReplayVerb verb = ReplayVerb::kClick;
  int line = 0;         // 1-based line in the script file
  std::string object;   // widget verbs: path or unique name
  std::string text;     // type: the text; key: the key name; dump, screenshot: the file
  int index = 0;        // select
  float value = 0;      // slide
  bool down = false;    // key
  int64_t seconds = 0;  // clock: how far to move it, back when negative
  std::string source;   // the line as written, without its comment (for messages)
};

struct ReplayScript {
  std::string file;                 // as named on the command line; messages use it
  std::vector<ReplayEvent> events;  // in file order, frames non-decreasing
};

// Parses the whole text. On a bad line returns false and sets error to
// "<file>:<line>: <what is wrong>".
bool parseReplayScript(const std::string& text, const std::string& fileName, ReplayScript& out,
                       std::string& error);

}  // namespace kites::app
