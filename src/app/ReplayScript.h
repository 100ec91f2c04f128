#pragma once
// A replay script: one input event per line, "<frame> <verb> <args>", run at the start
// of that frame. The whole file is checked before a run starts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kites::app {

// The replay lines this build reads and writes ("@format"); a newer format is refused.
inline constexpr int kReplayFormat = 1;
// This build of the game ("@build"). A change that makes a recorded run play out
// differently gives the game a new build; replays of the builds below play the same here.
inline constexpr const char* kGameBuild = "0.2";
inline constexpr const char* kBuildsThatPlayAlike[] = {"0.2"};

enum class ReplayVerb {
  kClick,
  kPress,
  kRelease,
  kType,  // also "type-exact", whose text is escaped and kept to the line's end
  kSelect,
  kSlide,
  kKey,
  kBackground,
  kForeground,
  kDump,
  kScreenshot,
  kClock,
  kStick,    // a gamepad stick's position on one axis
  kService,  // service NAME VALUE: a scripted outcome from now on
  kAd,       // ad complete|skip|close|click|agree|decline: the ad or consent form on screen
};

struct ReplayEvent {
  int64_t frame = 0;  // 0 = the first frame run
  ReplayVerb verb = ReplayVerb::kClick;
  int line = 0;         // 1-based line in the script file
  std::string object;   // widget verbs: path or unique name; service: the setting
  std::string text;     // type: the text; key: the key name; dump, screenshot: the file;
                        // stick: the axis; service: the value; ad: the action
  int index = 0;        // select
  float value = 0;      // slide; stick: the position
  bool down = false;    // key
  int64_t seconds = 0;  // clock: how far to move it, back when negative
  std::string source;   // the line as written, without its comment (for messages)
};

// One stored value the run starts from ("@set" / "@set-string" header lines).
struct ReplayStoreValue {
  std::string key;
  bool isString = false;
  int32_t intValue = 0;
  std::string text;
};

// How the run started, from the "@" lines before the first event; a replay saved from
// the window carries all of it so that it plays back without any flag.
struct ReplayStart {
  std::optional<int> format;  // unset in replays written before replays were stamped
  std::string build;          // empty: not stamped
  std::optional<uint32_t> seed;
  std::optional<uint64_t> clock;     // local ticks
  std::optional<int64_t> utcOffset;  // seconds the local clock runs ahead of UTC
  std::optional<int> scene;
  std::optional<int64_t> frames;  // the run's length when no --frames is given
  bool offline = false;
  // The run started on an empty store: without --store it plays on one in memory, so
  // nobody's own progress is touched.
  bool freshStore = false;
  std::vector<ReplayStoreValue> store;  // written before any --set, in file order
};

struct ReplayScript {
  std::string file;  // as named on the command line; messages use it
  ReplayStart start;
  std::vector<ReplayEvent> events;  // in file order, frames non-decreasing
};

// The text a "@set-string" value or a "type" text is written as: backslash, line ends
// and tabs escaped, so any stored text survives one line.
std::string escapeScriptText(const std::string& text);

// Parses the whole text. On a bad line returns false and sets error to
// "<file>:<line>: <what is wrong>".
bool parseReplayScript(const std::string& text, const std::string& fileName, ReplayScript& out,
                       std::string& error);

}  // namespace kites::app
