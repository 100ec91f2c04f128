#pragma once
// The services this machine cannot give, served by backends of our own: the primary and
// fallback ad networks (house ads), the online game service (kept on this device) and
// the phone's OS API level. Their outcomes can be scripted by name, from the command
// line (--NAME VALUE) and from replay scripts ("service NAME VALUE", "ad ACTION").
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/HouseAds.h"
#include "platform/gameservice/LocalGameService.h"

namespace eng {

class Engine;
class ProgressStore;

class PlatformServices {
 public:
  ads::PrimaryAdNetwork& ads() { return house_; }
  ads::FallbackAdNetwork& fallbackAds() { return house_; }
  gameservice::GameService& gameService() { return gameService_; }
  // The OS API level; -1 when it cannot be read.
  int osApiLevel() const { return apiLevel_; }
  // This device as the ad network's test switches name it; never logged.
  const std::string& deviceId() const { return deviceId_; }

  // Unique per instance for the life of the process (one engine, one set of services).
  uint64_t serial() const { return serial_; }

  // The backends themselves, for the views that draw them and for tests.
  ads::HouseAds& houseAds() { return house_; }
  gameservice::LocalGameService& localGameService() { return gameService_; }

  // Delivers what the services owe; the engine calls it once per frame, in the input phase.
  void pump(Engine& engine);
  void appStateChanged(bool background);

  struct Setting {
    const char* name;
    const char* values;  // for messages and --help
  };
  static const std::vector<Setting>& settings();
  static bool isSetting(const std::string& name);
  // Both return false with a message naming the value when it is not one of the setting's.
  static bool checkSetting(const std::string& name, const std::string& value, std::string& error);
  bool applySetting(const std::string& name, const std::string& value, std::string& error);
  // "complete", "skip", "close" or "click" on the ad on screen; "agree" or "decline" on
  // the consent form.
  static bool isAdAction(const std::string& action);
  bool adAction(const std::string& action, std::string& why);

  // Where the player's consent answer is kept: 1 agreed, 0 declined.
  static constexpr const char* kConsentKey = "HouseAdsConsent";

 private:
  void keepConsent(ProgressStore& store);
  bool consentRestored_ = false;
  ads::HouseAds house_;
  gameservice::LocalGameService gameService_;
  int apiLevel_ = 34;
  std::string deviceId_ = "this-device";
  uint64_t serial_ = nextSerial();
  static uint64_t nextSerial();
};

}  // namespace eng
