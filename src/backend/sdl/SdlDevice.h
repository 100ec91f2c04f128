#pragma once
// Device services on a desktop or phone through SDL: vibration where a rumble device
// exists, links opened by the system, reachability (assumed unless forced offline) and
// the local clock, which moves with the frames run (the window keeps it up with the
// system clock in whole seconds, so that a saved replay can move it the same way).
#include <string>

#include "platform/Device.h"

struct _SDL_Haptic;

namespace eng {

class SdlDevice : public DeviceServices {
 public:
  explicit SdlDevice(bool offline = false) : offline_(offline) {}
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  void vibrate() override;
  bool networkReachable() const override { return !offline_; }
  // Web and store links only; anything else is refused with an error line.
  void openUrl(const std::string& url) override;

  // Onto the clipboard, and printed on stdout for a terminal to copy.
  bool shareText(const std::string& text) override;

  static bool allowedUrl(const std::string& url);
  void advanceFrame(double realSeconds) override { clock_.advance(realSeconds); }

 protected:
  uint64_t deviceClockTicks() const override { return clock_.ticks(); }

 private:
  FrameClock clock_{systemLocalClockTicks()};
  bool offline_;
  bool hapticTried_ = false;
  _SDL_Haptic* haptic_ = nullptr;
  bool ownsHaptic_ = false;
};

}  // namespace eng
