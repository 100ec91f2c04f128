#include "app/ReplayRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

// A key as a log line can show it.
std::string shown(const std::string& key) {
  std::string out;
  for (char c : escapeScriptText(key)) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}

// True when the script line gives back exactly this value.
bool readsBack(const std::string& line, const ReplayStoreValue& want) {
  ReplayScript script;
  std::string why;
  if (!parseReplayScript(line, "replay", script, why) || script.start.store.size() != 1)
    return false;
  const ReplayStoreValue& got = script.start.store[0];
  return got.key == want.key && got.isString == want.isString &&
         (want.isString ? got.text == want.text : got.intValue == want.intValue);
}

}  // namespace

std::string storeStartLines(const std::map<std::string, int32_t>& ints,
                            const std::map<std::string, std::string>& strings) {
  std::string out;
  // Each line is read back before it is kept: a value the script cannot carry exactly
  // (a key with a blank, '=', '#' or a NUL byte, text with a NUL) would make the whole
  // replay unreadable or play another store.
  auto add = [&](const std::string& line, const ReplayStoreValue& v) {
    if (readsBack(line, v)) {
      out += line;
      return;
    }
    eng::log::error("stored key '" + shown(v.key) +
                    "' cannot be written exactly in a replay; it is left out");
  };
  for (const auto& [k, n] : ints) {
    ReplayStoreValue v;
    v.key = k;
    v.intValue = n;
    add("@set " + k + "=" + std::to_string(n) + "\n", v);
  }
  for (const auto& [k, text] : strings) {
    ReplayStoreValue v;
    v.key = k;
    v.isString = true;
    v.text = text;
    add("@set-string " + k + "=" + escapeScriptText(text) + "\n", v);
  }
  return out;
}

void ReplayRecorder::begin(eng::Engine& engine, uint32_t seed, int scene, bool offline) {
  lines_.clear();
  frame_ = 0;
  header_ = "@format " + std::to_string(kReplayFormat) + "\n@build " + kGameBuild + "\n";
  header_ += "@seed " + std::to_string(seed) + "\n";
  header_ += "@clock " + std::to_string(engine.device().localClockTicks()) + "\n";
  header_ += "@utc-offset " + std::to_string(engine.device().utcOffsetSeconds()) + "\n";
  if (scene != 0) header_ += "@scene " + std::to_string(scene) + "\n";
  if (offline) header_ += "@offline\n";
  // The store as it is: a fresh store plus these values is the same store.
  header_ += "@fresh-store\n";
  header_ += storeStartLines(engine.store().ints(), engine.store().strings());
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
  fs::path dirPath(folder);
  std::error_code ec;
  if (!dirPath.parent_path().empty()) fs::create_directories(dirPath.parent_path(), ec);
  ::mkdir(folder.c_str(), 0755);  // an existing one is checked below
  // The replays folder is entered without following a link: a save never lands elsewhere.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) {
    error =
        "cannot write into '" + folder + "': " +
        (errno == ELOOP || errno == ENOTDIR ? std::string("not a folder (links are not followed)")
                                            : std::strerror(errno));
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{dir};

  // Written whole and synced under a temporary name, then given its own: a kill or a full
  // disk never leaves part of a replay under a replay's name.
  const std::string content = text(framesRun);
  const std::string base = "replay-" + stamp(localTicks);
  static std::atomic<unsigned> counter{0};
  const std::string tmp = "." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter.fetch_add(1));
  int out = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    error = "cannot write '" + (dirPath / tmp).string() + "': " + std::strerror(errno);
    return false;
  }
  auto fail = [&](const std::string& what, int err) {
    error = what + ": " + std::strerror(err);
    ::unlinkat(dir, tmp.c_str(), 0);
    return false;
  };
  for (size_t done = 0; done < content.size();) {
    ssize_t n = ::write(out, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : ENOSPC;
      ::close(out);
      return fail("cannot write the replay into '" + folder + "'", err);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(out) != 0) {
    int err = errno;
    ::close(out);
    return fail("cannot write the replay into '" + folder + "'", err);
  }
  if (::close(out) != 0) return fail("cannot write the replay into '" + folder + "'", errno);

  for (int n = 1; n < 1000; ++n) {
    std::string name = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".txt";
    // A new link fails on a taken name, so another replay is never written over.
    int rc = ::linkat(dir, tmp.c_str(), dir, name.c_str(), 0);
    if (rc != 0 && errno != EEXIST) {
      // A file system without links: the name is checked, then taken by a rename.
      struct stat st {};
      if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
      rc = ::renameat(dir, tmp.c_str(), dir, name.c_str());
      if (rc != 0) return fail("cannot name the replay '" + (dirPath / name).string() + "'", errno);
    } else if (rc != 0) {
      continue;
    } else {
      ::unlinkat(dir, tmp.c_str(), 0);
    }
    ::fsync(dir);  // the new name survives a power cut too
    path = (dirPath / name).string();
    return true;
  }
  ::unlinkat(dir, tmp.c_str(), 0);
  error = "too many replays named '" + (dirPath / base).string() + "*.txt'";
  return false;
}

}  // namespace kites::app
