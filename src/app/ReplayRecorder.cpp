/*
 * Turns a live run into script text that parseReplayScript can read back. begin writes the start
 * state into header_, the event methods append lines stamped with the current frame, and text
 * joins both up to a given frame for save to write out. setFrame must be called with frames that
 * never go back, because text stops at the first line that is too late and the parser refuses
 * lines out of order.
 */
#include "app/ReplayRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/ReplayScript.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"

namespace kites::app {

namespace fs = std::filesystem;

namespace {

// Shortest text that reads back as the same float.
std::string floatText(float v) {
  char buf[32];
  // Tries 6 to 9 significant digits; 9 are enough for any finite float. 0.1f passes at once as
  // "0.1", while 16777216 fails with 6 and 7 digits and passes with 8.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

// "20261224-093000" from local ticks (100 ns since 1 January 0001).
std::string stamp(uint64_t ticks) {
  int64_t days = static_cast<int64_t>(ticks / 10000000 / 86400);
  int64_t secs = static_cast<int64_t>(ticks / 10000000 % 86400);
  // Days since 1 January 0001 to a civil date (days from 1970-01-01 first).
  int64_t z = days - 719162 + 719468;
  // z counts days from 1 March of year 0, so that a leap day is the last day of its year. Day 0 of
  // the ticks, 1 January 0001, has z = 306. An era is 400 years, or 146097 days.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Year within the era. The corrections take out the leap days, so that dividing by 365 does not
  // drift.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months counted from March = 0, whose lengths follow the 153-days-per-5-months pattern. For doy
  // 306, mp is 1532 / 153 = 10, the day is 306 - 306 + 1 = 1 and the month 10 - 9 = 1.
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so the civil year is one more: y =
  // 0 becomes 1 in the example above.
  if (m <= 2) ++y;
  char buf[128];  // room for any int64 fields, so -Wformat-truncation has nothing to say
  std::snprintf(buf, sizeof buf, "%04lld%02lld%02lld-%02lld%02lld%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d),
                static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                static_cast<long long>(secs % 60));
  return buf;
}

}  // namespace

void ReplayRecorder::begin(eng::Engine& engine, uint32_t seed, int scene, bool offline) {
  lines_.clear();
  frame_ = 0;
  header_ = "@seed " + std::to_string(seed) + "\n";
  header_ += "@clock " + std::to_string(engine.device().localClockTicks()) + "\n";
  if (scene != 0) header_ += "@scene " + std::to_string(scene) + "\n";
  if (offline) header_ += "@offline\n";
  // The store as it is: a fresh store plus these values is the same store.
  header_ += "@fresh-store\n";
  // The parser splits at the first '=' and at blanks, and a line break would end the line, so a
  // key holding one of these could not be read back.
  auto writable = [](const std::string& k) {
    if (k.find_first_of("= \t\r\n") == std::string::npos) return true;
    eng::log::error("stored key '" + k + "' cannot be written in a replay; it is left out");
    return false;
  };
  for (auto& [k, v] : engine.store().ints())
    if (writable(k)) header_ += "@set " + k + "=" + std::to_string(v) + "\n";
  for (auto& [k, v] : engine.store().strings())
    if (writable(k)) header_ += "@set-string " + k + "=" + escapeScriptText(v) + "\n";
}

void ReplayRecorder::add(const std::string& event) {
  lines_.push_back(std::to_string(frame_) + " " + event);
}

// `value` matters for slides and selects only; a select carries its option index in the float,
// hence the rounding.
void ReplayRecorder::routerAction(eng::RouterAction a, const std::string& path, float value) {
  // The window's own ad and game-service screens exist in no headless run: what their
  // controls did reaches the replay as `ad` events instead.
  for (const char* windowOnly : {"HouseAds/", "GameServiceScreens/"})
    if (path.rfind(windowOnly, 0) == 0) return;
  switch (a) {
    case eng::RouterAction::kPress:
      return add("press " + path);
    case eng::RouterAction::kRelease:
      return add("release " + path);
    case eng::RouterAction::kClick:
      return add("click " + path);
    case eng::RouterAction::kSlide:
      return add("slide " + path + " " + floatText(value));
    case eng::RouterAction::kSelect:
      return add("select " + path + " " + std::to_string(static_cast<int>(std::lround(value))));
  }
}

void ReplayRecorder::key(const std::string& name, bool down) {
  add("key " + name + (down ? " down" : " up"));
}

void ReplayRecorder::stick(const std::string& axis, float value) {
  add("stick " + axis + " " + floatText(value));
}

void ReplayRecorder::typed(const std::string& path, const std::string& text) {
  // One blank separates the path from the text, and further blanks belong to the text: " a" is
  // written with two blanks after the path. Line breaks are escaped so that the event stays on one
  // line.
  add("type-exact " + path + " " + escapeScriptText(text));
}

void ReplayRecorder::adAction(const std::string& action) { add("ad " + action); }

void ReplayRecorder::service(const std::string& name, const std::string& value) {
  add("service " + name + " " + value);
}

void ReplayRecorder::appPause(bool paused) { add(paused ? "background" : "foreground"); }

void ReplayRecorder::clockMoved(int64_t seconds) {
  // to_string already writes the minus sign, so only the plus is added: 60 gives "clock +60" and
  // -60 gives "clock -60".
  add("clock " + std::string(seconds >= 0 ? "+" : "") + std::to_string(seconds));
}

std::string ReplayRecorder::text(int64_t framesRun) const {
  std::string out = "# A run saved from the window after " + std::to_string(framesRun) +
                    " frames. It plays on a fresh store:\n"
                    "#   kites --headless --script THIS_FILE --dump end.json\n";
  out += header_;
  out += "@frames " + std::to_string(framesRun) + "\n";
  for (const std::string& l : lines_) {
    // Events of the frame that has not run yet belong to the next save.
    int64_t f = std::stoll(l.substr(0, l.find(' ')));
    // Lines are in frame order, so the first late one ends the copy. With framesRun 100, the
    // events of frames 0 to 99 are kept.
    if (f >= framesRun) break;
    out += l + "\n";
  }
  return out;
}

bool ReplayRecorder::save(const std::string& folder, int64_t framesRun, uint64_t localTicks,
                          std::string& path, std::string& error) const {
  std::error_code ec;
  // The error code is not looked at here: if the folder could not be made, opening the file fails
  // below and gives the message.
  fs::create_directories(folder, ec);
  std::string content = text(framesRun);
  std::string base = (fs::path(folder) / ("replay-" + stamp(localTicks))).string();
  // The stamp has a resolution of one second, so two saves within a second want the same name. The
  // second gets "-2", and the search ends after "-999".
  for (int n = 1; n < 1000; ++n) {
    std::string candidate = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".txt";
    // "x": created here or not at all, so another replay is never written over.
    std::FILE* f = std::fopen(candidate.c_str(), "wbx");
    if (!f) {
      // Only a taken name is worth another try; any other error would repeat for each candidate.
      if (errno == EEXIST) continue;
      error = "cannot write '" + candidate + "': " + std::strerror(errno);
      return false;
    }
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result counts because buffered data may only reach the disk then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
      error = "cannot write '" + candidate + "'";
      return false;
    }
    path = candidate;
    return true;
  }
  error = "too many replays named '" + base + "*.txt'";
  return false;
}

}  // namespace kites::app
