/*
 * Turns a UTC tick count into a yyyymmdd day number, and that number into date text or a
 * repeatable seed, with no stored state.
 */
#include "progress/DailySky.h"

#include <cstdio>

namespace kites::daily {

int32_t dayOf(uint64_t utcTicks) {
  // Days since 1 January 0001 to a civil date, by way of days from 1970-01-01.
  const int64_t days = static_cast<int64_t>(utcTicks / 10000000 / 86400);
  // Shifts the count to start on 1 March of year 0, so that a leap day falls at the end of a year.
  // Day 0 gives z 306, month index 10 and finally 10101.
  const int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return static_cast<int32_t>(y * 10000 + m * 100 + d);
}

std::string dateText(int32_t day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
  return buf;
}

uint32_t seedOf(int32_t day) {
  // A mixer, so that neighbouring days give unrelated matches.
  uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(day)) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Folds the high half into the low one, so the upper mixed bits also reach the seed.
  return static_cast<uint32_t>(z ^ (z >> 32));
}

}  // namespace kites::daily
