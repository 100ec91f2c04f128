/*
 * Keeps a device's clock in unsigned 100-ns ticks and derives the local and UTC readings from it.
 * The backend supplies the raw ticks; setting or moving the clock stores only a signed shift from
 * them, added again on each read, and the UTC reading then takes off the offset. The sums behind
 * these readings clamp at the ends of the range, so a reading stops there and does not wrap.
 */
#include "platform/Device.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "platform/Log.h"

namespace eng {

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;

// Base 3 with delta -5 gives 0, not a number near the top of the range.
uint64_t addSaturating(uint64_t base, int64_t delta) {
  if (delta >= 0) {
    uint64_t d = static_cast<uint64_t>(delta);
    return d > std::numeric_limits<uint64_t>::max() - base ? std::numeric_limits<uint64_t>::max()
                                                           : base + d;
  }
  uint64_t d = static_cast<uint64_t>(-(delta + 1)) + 1;  // |delta| without overflow
  return d > base ? 0 : base - d;
}

int64_t signedDifference(uint64_t a, uint64_t b) {
  if (a >= b) {
    uint64_t d = a - b;
    return d > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::max()
               : static_cast<int64_t>(d);
  }
  uint64_t d = b - a;
  return d > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
             ? std::numeric_limits<int64_t>::min()
             : -static_cast<int64_t>(d);
}

// Days from 1 January 0001 of a proleptic Gregorian date.
int64_t daysFromYearOne(int year, int month, int day) {
  // January and February count as the end of the previous year, so a leap day falls last and
  // shifts no later month. From year 1 on, y is at least 0, which the truncating division below
  // relies on.
  int64_t y = year - (month <= 2 ? 1 : 0);
  int64_t era = y / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (month + 9) % 12;
  // Days before the month, with March as 0: April (mp 1) gives 155 / 5 = 31. For 1 January 0001 mp
  // is 10 and doy 306, so the function returns 0.
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Days from 0000-03-01, less the 306 days from there to 0001-01-01.
  return era * 146097 + doe - 306;
}

}  // namespace

uint64_t DeviceServices::localClockTicks() const {
  return addSaturating(deviceClockTicks(), clockShift_);
}

void DeviceServices::setClock(uint64_t ticks) {
  clockShift_ = signedDifference(ticks, deviceClockTicks());
}

uint64_t DeviceServices::utcClockTicks() const {
  return addSaturating(localClockTicks(), -utcOffset_ * static_cast<int64_t>(kTicksPerSecond));
}

void DeviceServices::moveClock(int64_t ticks) {
  // Moved from where the clock reads now, so a clock stopped at an end moves back at once.
  setClock(addSaturating(localClockTicks(), ticks));
}

uint64_t localTicksOf(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = daysFromYearOne(year, month, day);
  int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
  return static_cast<uint64_t>(seconds) * kTicksPerSecond;
}

uint64_t systemLocalClockTicks() {
  using namespace std::chrono;
  auto now = system_clock::now();
  int64_t us = duration_cast<microseconds>(now.time_since_epoch()).count();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  int64_t offsetUs = static_cast<int64_t>(local.tm_gmtoff) * 1000000;
  const uint64_t unixEpoch = localTicksOf(1970, 1, 1, 0, 0, 0);
  return unixEpoch + static_cast<uint64_t>((us + offsetUs) * 10);
}

int64_t systemUtcOffsetSeconds() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int64_t>(local.tm_gmtoff);
}

bool HeadlessDevice::shareText(const std::string& text) {
  lastShared = text;
  log::info("share (no window to hand it to): " + text);
  return false;
}

void HeadlessDevice::vibrate() {
  ++vibrations;
  log::info("vibrate");
}

void FrameClock::advance(double realSeconds) {
  // The negated test turns away NaN as well as zero and negative times.
  if (!(realSeconds > 0)) return;
  pending_ += realSeconds * kTicksPerSecond;
  // A frame of 1/60 s is about 166666.67 ticks: 166666 go to the clock and the rest waits in
  // pending_.
  double whole = std::floor(pending_);
  pending_ -= whole;
  ticks_ = addSaturating(ticks_, static_cast<int64_t>(whole));
}

void HeadlessDevice::advanceFrame(double realSeconds) { clock_.advance(realSeconds); }

void HeadlessDevice::openUrl(const std::string& url) {
  lastUrl = url;
  log::info("open link " + url);
}

}  // namespace eng
