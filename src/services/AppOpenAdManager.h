#pragma once
// The app-open ad: one kept loaded and shown on each return to the foreground (the ad
// controller beside it decides when). It grants nothing.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/ads/AdNetwork.h"

class AppOpenAdManager : public eng::Component {
 public:
  static constexpr const char* AD_UNIT_ID = "house/app-open";

  std::shared_ptr<eng::ads::FullScreenAd> appOpenAd;

  void LoadAppOpenAd();
  void ShowAppOpenAd();
  void RegisterEventHandlers(const std::shared_ptr<eng::ads::FullScreenAd>& ad);

 private:
  int loads_ = 0;  // only the answer to the latest load fills the slot
};
