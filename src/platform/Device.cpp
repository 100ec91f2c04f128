#include "platform/Device.h"

#include <chrono>
#include <ctime>

#include "platform/Log.h"

namespace eng {

uint64_t systemLocalClockTicks() {
  using namespace std::chrono;
  auto now = system_clock::now();
  int64_t us = duration_cast<microseconds>(now.time_since_epoch()).count();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  int64_t offsetUs = static_cast<int64_t>(local.tm_gmtoff) * 1000000;
  constexpr uint64_t kUnixEpochTicks = 621355968000000000ull;  // 1970-01-01 in ticks
  return kUnixEpochTicks + static_cast<uint64_t>((us + offsetUs) * 10);
}

void HeadlessDevice::vibrate() {
  ++vibrations;
  log::info("vibrate");
}

uint64_t HeadlessDevice::localClockTicks() const {
  return fixedClock ? fixedClock : systemLocalClockTicks();
}

void HeadlessDevice::openUrl(const std::string& url) {
  lastUrl = url;
  log::info("open link " + url);
}

}  // namespace eng
