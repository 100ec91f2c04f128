/*
 * Turns stored decimal tick texts into numbers and remaining waits into countdown texts. A caller
 * reads its stored time, passes it through notAfterNow so that it cannot lie ahead of the clock,
 * and only then asks secondsLeft, whose unsigned subtraction relies on that order. Both text
 * functions share one rounding step.
 */
#include "progress/Countdown.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Log.h"
#include "progress/Prefs.h"

namespace kites::countdown {

bool parseTicks(const std::string& text, uint64_t& out) {
  if (text.empty()) return false;
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, so v * 10 + digit cannot wrap: 18446744073709551615 still passes,
    // while the same digits ending in 6 fail.
    if (v > (kMax - digit) / 10) return false;
    v = v * 10 + digit;
  }
  // Written only on success, so a failed parse leaves the caller's value alone.
  out = v;
  return true;
}

uint64_t storedTicks(const std::string& text) {
  uint64_t v = 0;
  return parseTicks(text, v) ? v : 0;
}

uint64_t notAfterNow(uint64_t last, uint64_t now, const char* key) {
  if (last <= now) return last;
  eng::log::info(std::string("stored \"") + key + "\" = " + std::to_string(last) +
                 " is after the device clock " + std::to_string(now) +
                 " (clock set back); counted as collected now");
  prefs::setString(key, std::to_string(now));
  return now;
}

float secondsLeft(uint64_t now, uint64_t last, float msToWait) {
  // 10000 ticks make a millisecond. One hour is 36000000000 ticks or 3600000 ms, which leaves
  // 39600 s of a 43200000 ms wait.
  uint64_t elapsedMs = (now - last) / 10000;
  return static_cast<float>((static_cast<double>(msToWait) - static_cast<double>(elapsedMs)) /
                            1000.0);
}

namespace {
// Whole seconds, never below 0 and never past what the texts can hold.
int64_t wholeSeconds(float seconds) {
  // The negated test also sends NaN to 0; the upper cap below keeps llround within 64 bits.
  if (!(seconds > 0)) return 0;
  return static_cast<int64_t>(std::llround(std::fmin(seconds, 1e15f)));
}
}  // namespace

std::string hoursText(float seconds) {
  int64_t s = wholeSeconds(seconds);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lldh %02lldm : %02llds", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return buf;
}

std::string minutesText(float seconds) {
  int64_t s = wholeSeconds(seconds);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lldm : %02llds", static_cast<long long>(s / 60),
                static_cast<long long>(s % 60));
  return buf;
}

}  // namespace kites::countdown
