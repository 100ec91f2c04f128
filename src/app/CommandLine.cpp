/*
 * Turns the argument list into an AppOptions, or into one error message for the first thing found
 * wrong. One pass over the arguments recognises each flag, takes its value where it needs one, and
 * checks that value on its own. Rules that involve two flags wait until the pass is over, so the
 * order of flags on the line doesn't matter to them. The number, date and result-code parsers take
 * the whole text or refuse it, and report through their return value.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <set>
#include <sstream>

#include "platform/Device.h"
#include "platform/Services.h"
#include "progress/Countdown.h"

namespace kites::app {

// The text repeats limits that parseCommandLine enforces, such as 320x240 for --size and 1 or more
// for --hash-every, so a change to one needs the same change here. It is a string literal: the
// caller never frees it.
const char* usageText() {
  return "usage: kites [--headless] [--frames N] [--seed S] [--store FILE]\n"
         "             [--set KEY=INT]... [--set-string KEY=TEXT]... [--script FILE]\n"
         "             [--dump FILE] [--offline] [--clock TIME] [--scene INDEX] [--strict]\n"
         "             [--screenshot FILE.png] [--fullscreen] [--size WxH] [--safe-area L,T,R,B]\n"
         "             [--bench-frames N] [--hash-every N] [--verify CODE]\n"
         "             [--watch LINK-OR-FILE] [--link] [--help]\n"
         "             [--primary-ads FILL] [--fallback-ads FILL] [--ad-videos auto|wait]\n"
         "             [--ad-consent STATUS] [--api-level N] [--sign-in auto|ok|fail]\n"
         "\n"
         "  --headless            run the frame loop without window, sound or GPU\n"
         "  --frames N            frames to run, 1/60 s each (required with --headless\n"
         "                        unless the script has an @frames line)\n"
         "  --seed S              random seed, 0..4294967295 (headless default 1)\n"
         "  --store FILE          progress store file (the log goes next to it)\n"
         "  --set KEY=INT         store an integer before the first scene starts\n"
         "  --set-string KEY=TEXT store a string before the first scene starts\n"
         "  --script FILE         replay the input events of FILE, or of a replay link\n"
         "  --dump FILE           write the store and scene tree as JSON at the end\n"
         "  --offline             the device reports no network\n"
         "  --clock TIME          set the device clock at start: local ticks, or\n"
         "                        YYYY-MM-DDTHH:MM:SS local time; it runs on from there\n"
         "  --scene INDEX         start on this scene (0 menu, 1 play, 2 and 3 practice)\n"
         "  --strict              any script problem stops the run with status 1\n"
         "  --screenshot FILE.png save the last frame (window only)\n"
         "  --fullscreen          open the window full screen (window only)\n"
         "  --size WxH            window size in pixels, 320x240 or more; headless, the\n"
         "                        screen the interface is laid out for (and dumped in)\n"
         "  --safe-area L,T,R,B   lay the interface out as for a phone whose notch and bars\n"
         "                        take these many pixels from each edge (default: what the\n"
         "                        window reports; none headless)\n"
         "  --bench-frames N      run N frames and print frame times (window only)\n"
         "  --hash-every N        log a hash of the scene and store every N frames\n"
         "  --verify CODE         with --headless and --script: exit 0 only when the\n"
         "                        replay ends with this result code (score-hash)\n"
         "  --watch LINK-OR-FILE  in a window: watch a shared match (pause, x1/x2/x4),\n"
         "                        then fly against it\n"
         "  --link                with --script: print the replay's link and exit\n"
         "  --help                print this text\n"
         "  --primary-ads FILL    what the primary ad network does with loads and shows:\n"
         "  --fallback-ads FILL     fill (default), no-fill, load-error or open-fail\n"
         "  --ad-videos auto|wait a video that has run closes itself (headless default)\n"
         "                        or waits for its close control (window default)\n"
         "  --ad-consent STATUS   consent status outside the test region: unknown,\n"
         "                        not-required (default), required or obtained\n"
         "  --api-level N         the OS API level, 1..1000 (default 34) or unreadable\n"
         "  --sign-in auto|ok|fail game service sign-in (auto: when the device is online)\n"
         "\n"
         "exit status: 0 done; 1 the run failed (a --strict script problem, a dump,\n"
         "screenshot or save that could not be written, a --verify code that does not\n"
         "agree); 2 bad command line or script\n";
}

// The dash must sit at index 1 to 10 with exactly eight characters after it. For "12-0a1b2c3d" the
// dash is at 2 and the size is 11, which is 2 + 9. A second dash falls among the hex digits and is
// refused there, as are upper-case letters.
bool isResultCode(const std::string& s) {
  const size_t dash = s.find('-');
  if (dash == std::string::npos || dash == 0 || dash > 10 || s.size() != dash + 9) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool ok = i < dash   ? (c >= '0' && c <= '9')
                    : i > dash ? ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))
                               : true;
    if (!ok) return false;
  }
  return true;
}

// A minus sign is accepted, but from_chars takes no leading space or plus sign. `out` may already
// be written when this returns false ("12x" leaves 12 in it), so callers must test the result
// before using the number.
bool parseInt64(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  // The error code catches text without a number and values beyond 64 bits; the pointer catches
  // anything left after the digits.
  return ec == std::errc() && ptr == last;
}

// The stream would skip leading white space by itself, so that is refused before it is built.
// `out` is written only on success.
bool parseFiniteFloat(const std::string& s, float& out) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return false;
  // Streams in the classic locale: the same decimal point whatever the player's locale.
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  double d = 0;
  in >> d;
  // fail() has to be asked first: peeking at a stream that has already reached its end sets the
  // fail bit, even after a good number.
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
  // The range is compared while the value is still a double, because converting one that float
  // cannot hold is undefined. 1e39 is a finite double, yet is refused here.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Plain ticks are tried first; a date has separators at fixed places, so it falls through to the
// second form.
bool parseClock(const std::string& s, uint64_t& ticks) {
  if (countdown::parseTicks(s, ticks)) return true;
  // YYYY-MM-DDTHH:MM:SS: every field its exact width, every separator in place.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
    return false;
  // Reads one fixed-width part of the date. The widest has four characters, so the cast to int
  // loses nothing.
  auto field = [&s](size_t at, size_t width, int& out) {
    uint64_t v = 0;
    if (!countdown::parseTicks(s.substr(at, width), v)) return false;
    out = static_cast<int>(v);
    return true;
  };
  int y, mo, d, h, mi, sec;
  if (!field(0, 4, y) || !field(5, 2, mo) || !field(8, 2, d) || !field(11, 2, h) ||
      !field(14, 2, mi) || !field(17, 2, sec))
    return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when 400 divides them: 2000-02-29 is accepted and 1900-02-29 is
  // not.
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month must be checked before the next line, which uses it as an index into kDays. A leap
  // second, written as 60, is refused.
  if (y < 1 || mo < 1 || mo > 12 || h > 23 || mi > 59 || sec > 59) return false;
  if (d < 1 || d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return false;
  ticks = eng::localTicksOf(y, mo, d, h, mi, sec);
  return true;
}

namespace {

// Two dashes are needed, so a negative number such as -1 still counts as a value and gets the
// range message of its flag.
bool startsWithDashes(const std::string& s) { return s.size() >= 2 && s[0] == '-' && s[1] == '-'; }

// Upper and lower case both pass, but a bare ".png" with no name before it does not. The cast to
// unsigned char is needed because tolower is undefined for negative char values.
bool endsWithPng(const std::string& s) {
  if (s.size() <= 4) return false;
  std::string ext = s.substr(s.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

}  // namespace

// On failure `out` keeps whatever was parsed before the bad argument, so it must not be used then.
// `error` is not cleared on success.
bool parseCommandLine(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  out = AppOptions{};
  // Flags given so far, except the repeatable ones. The headless check at the end reads it too.
  std::set<std::string> seen;
  // Flags that may be given more than once.
  const std::set<std::string> repeatable = {"--set", "--set-string"};

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // `flag` is a reference to this argument, so the message still names the flag after `i` has
    // moved on to its value.
    auto fail = [&](const std::string& why) {
      error = flag + ": " + why;
      return false;
    };
    if (!startsWithDashes(flag)) {
      error = "unexpected argument '" + flag + "'";
      return false;
    }
    // A new flag needs a name here and a branch below. Without the branch, its value would be
    // consumed and silently dropped; one that takes no value must be handled before the
    // missing-value check.
    static const std::set<std::string> known = {
        "--headless",   "--frames",       "--seed",       "--store", "--set",    "--set-string",
        "--script",     "--dump",         "--offline",    "--scene", "--strict", "--screenshot",
        "--fullscreen", "--bench-frames", "--hash-every", "--help",  "--clock",  "--size",
        "--safe-area",  "--verify",       "--watch",      "--link"};
    // The names of these flags belong to PlatformServices, which also judges their values. The
    // substr is in range because the argument is known to start with two dashes.
    bool service = eng::PlatformServices::isSetting(flag.substr(2));
    if (!known.count(flag) && !service) return fail("unknown flag");
    // The order of the tests matters: a repeatable flag is never inserted, while "--seed 1 --seed
    // 2" fails at the second insert.
    if (!repeatable.count(flag) && !seen.insert(flag).second) return fail("given twice");

    // Flags without a value.
    if (flag == "--headless") {
      out.headless = true;
      continue;
    }
    if (flag == "--offline") {
      out.offline = true;
      continue;
    }
    if (flag == "--strict") {
      out.strict = true;
      continue;
    }
    if (flag == "--fullscreen") {
      out.fullscreen = true;
      continue;
    }
    if (flag == "--help") {
      out.help = true;
      continue;
    }
    if (flag == "--link") {
      out.printLink = true;
      continue;
    }

    // "--dump --headless" is a forgotten value, not a file called "--headless".
    if (i + 1 >= args.size() || startsWithDashes(args[i + 1])) return fail("missing value");
    // Advancing `i` here keeps the loop from reading the value as the next argument.
    const std::string& v = args[++i];
    int64_t n = 0;

    if (service) {
      std::string why;
      if (!eng::PlatformServices::checkSetting(flag.substr(2), v, why)) return fail(why);
      out.serviceSettings.push_back({flag.substr(2), v});
    } else if (flag == "--hash-every") {
      // Zero is refused because a hashEvery of 0 already stands for no hashing.
      if (!parseInt64(v, n) || n < 1) return fail("'" + v + "' is not a whole number of 1 or more");
      out.hashEvery = n;
    } else if (flag == "--frames" || flag == "--bench-frames") {
      if (!parseInt64(v, n)) return fail("'" + v + "' is not a whole number");
      if (flag == "--frames") {
        // Zero frames is a valid request, and differs from leaving the flag out, which keeps the
        // optional unset.
        if (n < 0) return fail("must be 0 or more, not " + v);
        out.frames = n;
      } else {
        if (n < 1) return fail("must be 1 or more, not " + v);
        out.benchFrames = n;
      }
    } else if (flag == "--size") {
      // "1280x720" splits at index 4 into 1280 and 720. The upper limit of 16384 also makes the
      // casts to int exact.
      size_t x = v.find('x');
      int64_t w = 0, h = 0;
      if (x == std::string::npos || !parseInt64(v.substr(0, x), w) ||
          !parseInt64(v.substr(x + 1), h) || w < 320 || h < 240 || w > 16384 || h > 16384)
        return fail("'" + v + "' is not WIDTHxHEIGHT from 320x240 to 16384x16384");
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else if (flag == "--safe-area") {
      int64_t side[4] = {0, 0, 0, 0};
      size_t at = 0;
      bool ok = true;
      // For "0,44,0,34" the parts start at 0, 2, 5 and 7. The fourth runs to the end of the text,
      // so a fifth number would leave a comma in it and parseInt64 would refuse it. An empty part,
      // as in "1,2,3,", is refused the same way.
      for (int k = 0; k < 4 && ok; ++k) {
        const size_t comma = k < 3 ? v.find(',', at) : v.size();
        ok = comma != std::string::npos && parseInt64(v.substr(at, comma - at), side[k]) &&
             side[k] >= 0 && side[k] <= 4096;
        at = comma + 1;
      }
      if (!ok || at != v.size() + 1)
        return fail("'" + v + "' is not LEFT,TOP,RIGHT,BOTTOM in pixels from 0 to 4096");
      out.safeArea = eng::SafeArea{static_cast<float>(side[0]), static_cast<float>(side[1]),
                                   static_cast<float>(side[2]), static_cast<float>(side[3])};
    } else if (flag == "--seed") {
      // Parsing in 64 bits lets 4294967296 be seen as too large instead of wrapping to 0.
      if (!parseInt64(v, n) || n < 0 || n > std::numeric_limits<uint32_t>::max())
        return fail("'" + v + "' is not a number from 0 to 4294967295");
      out.seed = static_cast<uint32_t>(n);
    } else if (flag == "--scene") {
      if (!parseInt64(v, n) || n < 0 || n > std::numeric_limits<int>::max())
        return fail("'" + v + "' is not a scene build index");
      out.scene = static_cast<int>(n);
    } else if (flag == "--clock") {
      uint64_t ticks = 0;
      if (!parseClock(v, ticks))
        return fail("'" + v + "' is neither local ticks nor a date YYYY-MM-DDTHH:MM:SS");
      out.clock = ticks;
    } else if (flag == "--set" || flag == "--set-string") {
      // The first '=' splits the pair, so a text may contain more of them: "A=B=C" stores "B=C"
      // under A. An empty text is allowed for --set-string, but an empty integer is not.
      size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return fail("expected KEY=VALUE, got '" + v + "'");
      StoreSeed s;
      s.key = v.substr(0, eq);
      std::string value = v.substr(eq + 1);
      if (flag == "--set") {
        if (!parseInt64(value, n) || n < std::numeric_limits<int32_t>::min() ||
            n > std::numeric_limits<int32_t>::max())
          return fail("'" + value + "' for " + s.key + " is not a 32-bit integer");
        s.intValue = static_cast<int32_t>(n);
      } else {
        s.isString = true;
        s.text = value;
      }
      out.storeSeeds.push_back(std::move(s));
    } else if (v.empty()) {
      // An empty path in AppOptions means the flag was not given, so an empty value would pass
      // unnoticed. This guards the branches below it; a new flag that takes a file name belongs
      // after it.
      return fail("empty file name");
    } else if (flag == "--store") {
      out.storePath = v;
    } else if (flag == "--script") {
      out.scriptPath = v;
    } else if (flag == "--watch") {
      out.watchPath = v;
    } else if (flag == "--verify") {
      if (!isResultCode(v))
        return fail("'" + v + "' is not a result code (points, '-', 8 hex digits: 12-0a1b2c3d)");
      out.verify = v;
    } else if (flag == "--dump") {
      out.dumpPath = v;
    } else if (flag == "--screenshot") {
      if (!endsWithPng(v)) return fail("'" + v + "' does not end in .png");
      out.screenshot = v;
    }
  }

  // Help skips the rules between flags, but an argument that is wrong by itself has already failed
  // above, even beside --help.
  if (out.help) return true;
  // The layout reads an inset of 40% of its side or more as none: say so rather than
  // lay out a screen the flag did not describe.
  if (const auto& a = out.safeArea) {
    // This waits for the end because --size may follow --safe-area. A top inset of 300 is refused
    // at 1280x720, where the limit is 288, but fits 1280x800, where it is 320.
    const float w = static_cast<float>(out.width), h = static_cast<float>(out.height);
    if (a->left >= w * 0.4f || a->right >= w * 0.4f || a->top >= h * 0.4f ||
        a->bottom >= h * 0.4f) {
      error = "--safe-area: each inset must be under 40% of its side of the " +
              std::to_string(out.width) + "x" + std::to_string(out.height) + " screen (--size)";
      return false;
    }
  }
  if (!out.verify.empty() && (!out.headless || out.scriptPath.empty())) {
    error = "--verify: needs --headless and --script with the replay to check";
    return false;
  }
  if (out.printLink && out.scriptPath.empty()) {
    error = "--link: needs --script with the replay to write as a link";
    return false;
  }
  if (!out.watchPath.empty() && (out.headless || !out.scriptPath.empty())) {
    error = "--watch: plays in a window, instead of --script";
    return false;
  }
  // A headless run without --frames passes here, since the script may carry the frame count in its
  // @frames line.
  if (out.headless) {
    // `seen` tells whether a flag was typed, whatever its value. That works for these three
    // because none of them is repeatable.
    for (const char* f : {"--screenshot", "--fullscreen", "--bench-frames"})
      if (seen.count(f)) {
        error = std::string(f) + ": needs the window; not available with --headless";
        return false;
      }
  }
  return true;
}

}  // namespace kites::app
