#pragma once
// The fallback video network: its one rewarded placement, shown when the primary network
// has no rewarded ad ready, and the reward a completed video pays. Game time stands
// still while its video plays.
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/ads/FallbackAdNetwork.h"
#include "services/AdsController.h"

class FallbackAdsController : public eng::Component, public eng::ads::FallbackListener {
 public:
  static constexpr int ANDROID_11_API = 30;

  bool _testMode = false;
  std::string _gameId;
  std::string _adUnitRewardedId;
  int kiteNumber = 0;             // kite the last kite video was shown for
  bool isFallbackAllowed = true;  // false for good on API level 30

  // The device's API level; -1 when it cannot be read.
  int GetAndroidSDKVersion() const;
  void LoadRewardedAd();
  // Shows the rewarded placement for `reward` (`index`: the kite); nothing while the
  // network is off. No readiness check: an unloaded placement reports a failed show.
  // False when this network may not show here; a failure to show comes later, as a
  // notification, and tells the player.
  bool ShowRewardedVideo(AdsController::Reward reward, int index = 0);
  // From the show call until the network says the video is over.
  bool videoShowing() const { return showing_; }

  // ---- the network's notifications ----
  void onInitializationComplete() override;
  void onInitializationFailed(const std::string& error, const std::string& message) override;
  void onAdLoaded(const std::string& placement) override;
  void onAdFailedToLoad(const std::string& placement, const std::string& error,
                        const std::string& message) override;
  void onShowStart(const std::string& placement) override;
  void onShowClick(const std::string& placement) override;
  void onShowComplete(const std::string& placement, bool completed) override;
  void onShowFailure(const std::string& placement, const std::string& error,
                     const std::string& message) override;

  void onStart() override;
  void onDestroy() override;

 private:
  eng::ads::FallbackAdNetwork& network() const;
  void restoreTimeScale();

  // What the video on screen pays when it completes.
  std::optional<AdsController::Reward> pending_;
  bool showing_ = false;
  bool started_ = false;       // the video on screen stopped game time
  float timeScaleBefore_ = 1;  // restored when it ends
};
