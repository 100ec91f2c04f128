#include "services/AdsController.h"

#include "platform/Engine.h"
#include "platform/Log.h"

eng::Ref<AdsController> AdsController::live_;

void AdsController::onAwake() {
  eng::Engine& engine = gameObject().engine();
  if (live_ && live_.get() != this) {
    engine.destroy(&gameObject());
    return;
  }
  live_ = this;
  engine.keepOnLoad(&gameObject());
}

void AdsController::note(const std::string& what) { eng::log::info("ads: " + what); }

void AdsController::RequestBanner() {
  bannerShown_ = true;
  note("top banner requested");
}
void AdsController::RequestRectangleBanner() {
  rectangleShown_ = true;
  note("rectangle banner requested");
}
void AdsController::DestroyAdaptiveBanner() {
  if (bannerShown_) note("top banner destroyed");
  bannerShown_ = false;
}
void AdsController::DestroyRectangleBanner() {
  if (rectangleShown_) note("rectangle banner destroyed");
  rectangleShown_ = false;
}
void AdsController::ShowInterstitial() {}
void AdsController::DoubleCoinRewardedVideo() { note("double-coins video not available"); }
void AdsController::DoubleGiftVideo() { note("double-gift video not available"); }
void AdsController::SpinWheelRewardedVideo() { note("spin video not available"); }
void AdsController::GamePlayRewardedVideo() { note("play-time video not available"); }
void AdsController::KitePurchaseRewardedVideo(int kiteNumber) {
  note("kite video not available for kite " + std::to_string(kiteNumber));
}
void AdsController::ShowThreadRewardedInterstitialAd(int threadNumber) {
  note("thread video not available for thread " + std::to_string(threadNumber));
}
void AdsController::ShowFreeDailyRewardRewardedAd() { note("free-gift video not available"); }
