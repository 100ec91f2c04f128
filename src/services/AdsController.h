#pragma once
// The ad controller: the one long-lived object through which the game asks for
// rewarded videos, banners and the interstitial hook. Until the ad networks are wired
// in, every request is logged and shows nothing.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class AdsController : public eng::Component {
 public:
  // Banners (the top banner is the "adaptive" one).
  void RequestBanner();
  void RequestRectangleBanner();
  void DestroyAdaptiveBanner();
  void DestroyRectangleBanner();
  bool bannerView() const { return bannerShown_; }
  bool bannerViewRectangle() const { return rectangleShown_; }
  // The interstitial hook: shows nothing.
  void ShowInterstitial();
  // Rewarded videos.
  void DoubleCoinRewardedVideo();
  void DoubleGiftVideo();
  void SpinWheelRewardedVideo();
  void GamePlayRewardedVideo();
  void KitePurchaseRewardedVideo(int kiteNumber);
  void ShowThreadRewardedInterstitialAd(int threadNumber);
  void ShowFreeDailyRewardRewardedAd();

  // One controller per process: the first one is kept across scene loads, a later copy
  // destroys its own object.
  void onAwake() override;

 private:
  static eng::Ref<AdsController> live_;
  void note(const std::string& what);
  bool bannerShown_ = false;
  bool rectangleShown_ = false;
};
