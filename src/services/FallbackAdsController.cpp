/*
 * Runs the rewarded video of the fallback network. Start-up checks the API level and initialises
 * the network with this object as listener, and a finished initialisation loads the placement. A
 * show call sets one reward flag first; the network's callbacks then stop game time and, at
 * completion, restore it, grant the flagged reward, clear the flags and load the next video.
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
  // Level 30 alone is barred; 29 and 31 both go on. Clearing isFallbackAllowed also turns later
  // load and show calls into no-ops.
  if (level == ANDROID_11_API) {
    eng::log::info(
        "Fallback video ads are disabled on Android 11 (API level 30) to prevent crashes.");
    isFallbackAllowed = false;
    return;
  }
  if (network().isInitialized()) {
    eng::log::info("Fallback video ads are already initialised.");
    return;
  }
  network().initialize(_gameId, _testMode, this);
}

// Once the network has been told to forget this listener, its completion call can't be counted on
// to restart game time, so a scale stopped by a video is put back here.
void FallbackAdsController::onDestroy() {
  network().forget(this);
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

// The flag is set before the network is asked, so it is in place however soon the completion
// arrives. showing_ turns true here too, earlier than started_, which waits for onShowStart.
void FallbackAdsController::showFor(bool& flag) {
  if (!isFallbackAllowed) return;
  flag = true;
  showing_ = true;
  network().show(_adUnitRewardedId, this);
}

void FallbackAdsController::ShowCoinRewardedAd() { showFor(isCoinReward); }
void FallbackAdsController::ShowDoubleCoinRewardedAd() { showFor(isDoubleCoinReward); }
void FallbackAdsController::ShowGiftRewardedAd() { showFor(isGiftReward); }
void FallbackAdsController::ShowDoubleGPRewardedAd() { showFor(isDoubleGpReward); }
void FallbackAdsController::ShowSpinPRewardedAd() { showFor(isSpinReward); }
void FallbackAdsController::ShowGamePlayRewardedAd() { showFor(isGamePlayRewarded); }
void FallbackAdsController::ShowFreeDailyRewardRewardedAd() { showFor(isFreeDailyReward); }
void FallbackAdsController::ShowKiteRewardedAd(int kiteIndex) {
  // Tested here as well as in showFor, so that a refused show leaves kiteNumber as it was.
  if (!isFallbackAllowed) return;
  kiteNumber = kiteIndex;
  showFor(isKiteRewarded);
}

void FallbackAdsController::clearFlags() {
  isCoinReward = isDoubleCoinReward = isGiftReward = isDoubleGpReward = false;
  isSpinReward = isKiteRewarded = isGamePlayRewarded = isFreeDailyReward = false;
}

// Callers test started_ first: with no video started, timeScaleBefore_ holds 1 or the scale of an
// earlier video, and would overwrite the current one.
void FallbackAdsController::restoreTimeScale() {
  started_ = false;
  gameObject().engine().setTimeScale(timeScaleBefore_);
}

// The scale must be read before it is set to 0. A game running at 1 goes 1, 0, 1; one already
// paused at 0 stays at 0 afterwards.
void FallbackAdsController::onShowStart(const std::string&) {
  eng::Engine& engine = gameObject().engine();
  timeScaleBefore_ = engine.timeScale();
  started_ = true;
  engine.setTimeScale(0);
}

void FallbackAdsController::onShowComplete(const std::string& placement, bool completed) {
  showing_ = false;
  // Back to the scale of before the video: a paused match or a result panel stays still.
  if (started_) restoreTimeScale();
  if (placement != _adUnitRewardedId) return;
  if (completed) {
    using Reward = AdsController::Reward;
    struct Row {
      bool on;
      Reward reward;
    };
    // Tried from the top, stopping at the first flag that is set, so one video pays at most one
    // reward. Two flags share the kGamePlay row.
    const Row order[] = {{isCoinReward, Reward::kCoins},
                         {isDoubleCoinReward, Reward::kDoubleCoins},
                         {isGiftReward, Reward::kDoubleGift},
                         {isDoubleGpReward || isGamePlayRewarded, Reward::kGamePlay},
                         {isSpinReward, Reward::kSpin},
                         {isKiteRewarded, Reward::kKite},
                         {isFreeDailyReward, Reward::kFreeDaily}};
    for (const Row& r : order)
      if (r.on) {
        AdsController::GrantReward(gameObject().engine(), r.reward, kiteNumber);
        break;
      }
  } else {
    eng::log::info("Fallback video skipped: no reward.");
  }
  // A skipped video owes nothing later either; the placement is spent either way.
  clearFlags();
  LoadRewardedAd();
}

// The flags are cleared so that a later video cannot pay for this one. If the video failed before
// it started, started_ is false and the time scale is left alone.
void FallbackAdsController::onShowFailure(const std::string& placement, const std::string& error,
                                          const std::string& message) {
  eng::log::info("Ad Show Failed [" + placement + "] " + error + " - " + message);
  showing_ = false;
  if (started_) restoreTimeScale();
  clearFlags();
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
