#pragma once
// Phone services behind one narrow interface; the desktop and headless builds each
// provide a backend.
#include <cstdint>
#include <string>

namespace eng {

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  virtual void vibrate() = 0;
  virtual bool networkReachable() const = 0;
  // Local wall clock as 100-ns ticks since 1 January 0001, 00:00.
  virtual uint64_t localClockTicks() const = 0;
  virtual void openUrl(const std::string& url) = 0;
};

// Local clock from the system clock plus the local time-zone offset.
uint64_t systemLocalClockTicks();

// Headless backend: logs what a phone would do; reachability and clock can be set.
class HeadlessDevice : public DeviceServices {
 public:
  void vibrate() override;
  bool networkReachable() const override { return reachable; }
  uint64_t localClockTicks() const override;
  void openUrl(const std::string& url) override;

  bool reachable = true;
  uint64_t fixedClock = 0;  // 0 = use the system clock
  int vibrations = 0;
  std::string lastUrl;
};

}  // namespace eng
