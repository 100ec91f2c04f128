#pragma once
// The fallback video network: its one rewarded placement, shown when the primary network
// has no rewarded ad ready, and the reward a completed video pays. Game time stands
// still while its video plays.
#include <string>

#include "platform/Component.h"
#include "platform/ads/FallbackAdNetwork.h"

class FallbackAdsController : public eng::Component, public eng::ads::FallbackListener {
 public:
  static constexpr int ANDROID_11_API = 30;

  bool _testMode = false;
  std::string _gameId;
  std::string _adUnitRewardedId;
  // What the video on screen pays when it completes.
  bool isCoinReward = false;
  bool isDoubleCoinReward = false;
  bool isGiftReward = false;
  bool isDoubleGpReward = false;
  bool isSpinReward = false;
  bool isKiteRewarded = false;
  bool isGamePlayRewarded = false;
  bool isFreeDailyReward = false;
  int kiteNumber = 0;
  bool isFallbackAllowed = true;  // false for good on API level 30

  // The device's API level; -1 when it cannot be read.
  int GetAndroidSDKVersion() const;
  void LoadRewardedAd();
  void ShowCoinRewardedAd();
  void ShowDoubleCoinRewardedAd();
  void ShowGiftRewardedAd();
  void ShowDoubleGPRewardedAd();
  void ShowSpinPRewardedAd();
  void ShowKiteRewardedAd(int kiteIndex);
  void ShowGamePlayRewardedAd();
  void ShowFreeDailyRewardRewardedAd();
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
  void showFor(bool& flag);
  void clearFlags();
  void restoreTimeScale();

  bool showing_ = false;
  bool started_ = false;       // the video on screen stopped game time
  float timeScaleBefore_ = 1;  // restored when it ends
};
