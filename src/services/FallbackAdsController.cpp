/*
 * Runs the fallback network's rewarded placement and pays for videos watched to the end. onStart
 * initialises the network, its completion callback loads the placement, and each finished video
 * loads it again. ShowRewardedVideo records the reward and returns at once; the result arrives in
 * onShowComplete, which pays through AdsController::GrantReward, or in onShowFailure, which tells
 * the player. Game time is stopped from onShowStart until either of them.
 */
#include "services/FallbackAdsController.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "services/AdsController.h"

eng::ads::FallbackAdNetwork& FallbackAdsController::network() const {
  return gameObject().engine().services().fallbackAds();
}

int FallbackAdsController::GetAndroidSDKVersion() const {
  return gameObject().engine().services().osApiLevel();
}

void FallbackAdsController::onStart() {
  // A copy on a later scene's ad object goes with that object.
  if (AdsController::Instance &&
      AdsController::Instance->gameObject().get<FallbackAdsController>() != this)
    return;
  int level = GetAndroidSDKVersion();
  if (level < 0) {
    eng::log::error(
        "Fallback video ads: the Android API level could not be read; not initialising.");
    return;
  }
  if (level == ANDROID_11_API) {
    eng::log::info(
        "Fallback video ads are disabled on Android 11 (API level 30) to prevent crashes.");
    // From here on LoadRewardedAd and ShowRewardedVideo return at once, so requests end in the
    // caller's no-video notice.
    isFallbackAllowed = false;
    return;
  }
  if (network().isInitialized()) {
    eng::log::info("Fallback video ads are already initialised.");
    return;
  }
  network().initialize(_gameId, _testMode, this);
}

void FallbackAdsController::onDestroy() {
  // The network was given this object as its listener and must drop it before the object goes.
  network().forget(this);
  // Destroyed in the middle of a video, this object gets no closing notification, and the game
  // would stay frozen at scale 0.
  if (started_) restoreTimeScale();
}

void FallbackAdsController::onInitializationComplete() {
  eng::log::info("Fallback video ads initialisation complete.");
  LoadRewardedAd();
}

void FallbackAdsController::onInitializationFailed(const std::string& error,
                                                   const std::string& message) {
  eng::log::error("Fallback video ads initialisation failed: " + error + " - " + message);
}

void FallbackAdsController::LoadRewardedAd() {
  if (!isFallbackAllowed) return;
  eng::log::info("Loading Rewarded Ad: " + _adUnitRewardedId);
  network().load(_adUnitRewardedId, this);
}

bool FallbackAdsController::ShowRewardedVideo(AdsController::Reward reward, int index) {
  if (!isFallbackAllowed) return false;
  if (reward == AdsController::Reward::kKite) kiteNumber = index;
  // Set before show(), so that a failure reported during the call finds the reward and can tell
  // the player.
  pending_ = reward;
  showing_ = true;
  network().show(_adUnitRewardedId, this);
  return true;
}

void FallbackAdsController::restoreTimeScale() {
  // Cleared so that one stop is undone once, and a later restore cannot bring back an outdated
  // scale.
  started_ = false;
  gameObject().engine().setTimeScale(timeScaleBefore_);
}

void FallbackAdsController::onShowStart(const std::string&) {
  eng::Engine& engine = gameObject().engine();
  // A match running at scale 2 is saved as 2, held at 0 and set back to 2; one already paused is
  // saved as 0 and stays paused.
  timeScaleBefore_ = engine.timeScale();
  started_ = true;
  engine.setTimeScale(0);
}

void FallbackAdsController::onShowComplete(const std::string& placement, bool completed) {
  // Done before the placement is checked, so the flag and game time recover whichever placement
  // ended.
  showing_ = false;
  // Back to the scale of before the video: a paused match or a result panel stays still.
  if (started_) restoreTimeScale();
  if (placement != _adUnitRewardedId) return;
  if (completed) {
    if (pending_) AdsController::GrantReward(*pending_, kiteNumber);
  } else {
    eng::log::info("Fallback video skipped: no reward.");
  }
  // A skipped video owes nothing later either; the placement is spent either way.
  pending_.reset();
  LoadRewardedAd();
}

void FallbackAdsController::onShowFailure(const std::string& placement, const std::string& error,
                                          const std::string& message) {
  eng::log::info("Ad Show Failed [" + placement + "] " + error + " - " + message);
  showing_ = false;
  // A show that fails before onShowStart never stopped time, so there is nothing to restore.
  if (started_) restoreTimeScale();
  std::optional<AdsController::Reward> reward = pending_;
  pending_.reset();
  // No other format is tried, because the fallback is the last way in each route that has it.
  if (reward) AdsController::TellNoVideo(*reward);
}

void FallbackAdsController::onAdLoaded(const std::string& placement) {
  if (placement == _adUnitRewardedId) eng::log::info("Rewarded Ad Loaded");
}

void FallbackAdsController::onAdFailedToLoad(const std::string& placement, const std::string& error,
                                             const std::string& message) {
  eng::log::info("Ad Load Failed [" + placement + "] " + error + " - " + message);
}

void FallbackAdsController::onShowClick(const std::string&) {
  eng::log::info("A fallback network ad was clicked.");
}
