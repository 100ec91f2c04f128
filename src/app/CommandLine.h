#pragma once
// The kites command line: parsed strictly, so that a typo never runs a different game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/Window.h"

namespace kites::app {

// One --set or --set-string, applied in command-line order before the first scene.
struct StoreSeed {
  std::string key;
  bool isString = false;
  int32_t intValue = 0;
  std::string text;
};

// One scripted outcome of the ad networks or the game service (--primary-ads no-fill).
struct ServiceSetting {
  std::string name;  // without the dashes
  std::string value;
};

struct AppOptions {
  bool headless = false;
  std::optional<int64_t> frames;  // required with --headless; windowed: until quit
  std::optional<uint32_t> seed;   // headless default 1; windowed default from the clock
  std::string storePath;          // empty = ProgressStore::defaultPath()
  std::vector<StoreSeed> storeSeeds;
  std::string scriptPath;
  std::string watchPath;   // --watch: a shared match to watch in the window, link or file
  std::string verify;      // --verify: the result code the replay must end with
  bool printLink = false;  // --link: print the script as a replay link instead of running
  std::string dumpPath;
  bool offline = false;
  std::optional<uint64_t> clock;  // --clock: local ticks at start; unset = the system clock
  int scene = 0;  // build index; its range is checked once the scenes are registered
  bool strict = false;
  std::string screenshot;
  bool fullscreen = false;
  int width = 1280, height = 720;  // window size in pixels (--size)
  // --safe-area: insets to lay the interface out for instead of the window's own report.
  std::optional<eng::SafeArea> safeArea;
  int64_t benchFrames = 0;
  int64_t hashEvery = 0;  // > 0: log the state hash after every this many frames
  bool help = false;
  std::vector<ServiceSetting> serviceSettings;  // in command-line order
};

// Fills `out`, or returns false with a message that names the offending flag.
bool parseCommandLine(const std::vector<std::string>& args, AppOptions& out, std::string& error);

const char* usageText();

// Strict number parsing shared with the replay scripts: the whole text must be the
// number, in range; no spaces, no trailing characters.
bool parseInt64(const std::string& s, int64_t& out);
// "12-0a1b2c3d": the points, a dash and eight lower-case hex digits of the state hash.
bool isResultCode(const std::string& s);
bool parseFiniteFloat(const std::string& s, float& out);
// A --clock value: local ticks in decimal digits, or a local date and time written
// YYYY-MM-DDTHH:MM:SS.
bool parseClock(const std::string& s, uint64_t& ticks);

}  // namespace kites::app
