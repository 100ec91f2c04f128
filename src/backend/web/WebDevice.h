#pragma once
// Device services in a browser: vibration where the browser offers it, links in a new
// tab, reachability from the browser's own online flag, and the local clock.
#include <string>

#include "platform/Device.h"

namespace eng {

class WebDevice : public DeviceServices {
 public:
  explicit WebDevice(bool offline = false) : offline_(offline) {}

  void vibrate() override;
  bool networkReachable() const override;
  // Web and store links only, as on the desktop.
  void openUrl(const std::string& url) override;
  // The page's own address with the text's part after '#': to the phone's share sheet
  // where the browser has one, else to the clipboard.
  bool shareText(const std::string& text) override;
  // The page's own address without the link: the player's game on their saved store.
  bool openOwnGame() override;

 protected:
  uint64_t deviceClockTicks() const override { return systemLocalClockTicks(); }

 private:
  bool offline_;
};

}  // namespace eng
