#pragma once
// The primary ad network as the game uses it: one rewarded ad and one rewarded
// interstitial kept loaded, the reward buttons that show them (or turn to the fallback
// network when none is ready), the reward each completed video pays, the two banner
// slots and the interstitial hook. One object per process, kept across scene loads,
// carrying FallbackAdsController and AppOpenAdManager beside it.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ads/AdNetwork.h"

namespace eng {
class Engine;
}

class AppOpenAdManager;
class FallbackAdsController;

class AdsController : public eng::Component {
 public:
  static eng::Ref<AdsController> Instance;

  // Banner slots; other code may destroy what they hold directly.
  std::shared_ptr<eng::ads::BannerView> bannerView;           // top of the screen
  std::shared_ptr<eng::ads::BannerView> bannerViewRectangle;  // medium rectangle, bottom left
  std::shared_ptr<eng::ads::FullScreenAd> rewardedAd;
  std::shared_ptr<eng::ads::FullScreenAd> rewardedInterstitialAd;
  int kiteNumber = 0;    // kite the last kite video was asked for
  int threadNumber = 0;  // thread the last thread video was asked for
  // What the rewarded ad on screen pays when it closes; at most one is true.
  bool isDoubleCoinsReward = false;
  bool isDoubleGiftReward = false;
  bool isGamePlayReward = false;
  bool isSpinWheelReward = false;
  bool isKiteRewarded = false;
  bool isFreeDailyReward = false;
  bool isTestMode = false;  // banners and the rewarded interstitial use the test units
  std::string BannerId;
  std::string RectangleBannerId;
  std::string RewardedId;
  std::string RewardInterstitialId;
  std::string RewardInterstitialKeyword = "kites";

  // ---- rewarded videos (buttons) ----
  void DoubleCoinRewardedVideo();
  void DoubleGiftVideo();
  void SpinWheelRewardedVideo();
  void GamePlayRewardedVideo();
  void KitePurchaseRewardedVideo(int Kiteindex);
  void ShowFreeDailyRewardRewardedAd();
  void CoinRewardedVideo();
  void ShowKiteRewardedInterstitialAd(int Kiteindex);
  void ShowThreadRewardedInterstitialAd(int Threadindex);
  void ShowRewardedInterstitialAd();

  // ---- loads and their notifications ----
  void RequestRewardedInterstitial();
  void CreateAndLoadRewardedAd();
  void RewardedAdEvents(const std::shared_ptr<eng::ads::FullScreenAd>& ad);
  void RegisterEventHandlers(const std::shared_ptr<eng::ads::FullScreenAd>& ad);
  void userEarnedRewardCallback();
  void userEarnedThreadRewardCallback();
  void userNotRewardCallback();
  void OnAppStateChanged(eng::ads::AppState state);

  // ---- banners and the interstitial hook ----
  void RequestBanner();
  void DestroyAdaptiveBanner();
  void RequestRectangleBanner();
  void DestroyRectangleBanner();
  void ShowInterstitial();  // the hook: no interstitial is ever shown

  // Every reward a video can pay, and the class that pays it.
  enum class Reward {
    kDoubleCoins,
    kDoubleGift,
    kGamePlay,
    kSpin,
    kKite,
    kThread,
    kFreeDaily,
    kCoins
  };
  // Finds the paying object in the loaded scenes at grant time; false (and a log line)
  // when there is none, and the reward is dropped.
  static bool GrantReward(eng::Engine& engine, Reward reward, int index);
  // A rewarded ad, a rewarded interstitial or a fallback video is on screen.
  bool fullScreenAdShowing() const;

  void onAwake() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  eng::ads::PrimaryAdNetwork& network() const;
  FallbackAdsController* fallback() const;
  AppOpenAdManager* appOpen() const;
  bool rewardedReady() const;
  void showRewarded();
  void clearRewardFlags();
  void onRewardedClosed();
  void showInterstitialFor(void (AdsController::*earned)());
  std::shared_ptr<eng::ads::BannerView> makeBanner(const std::string& unit,
                                                   eng::ads::BannerSize size,
                                                   eng::ads::BannerPosition position);

  bool isCopy_ = false;
  int appStateSubscription_ = 0;
  int rewardedLoads_ = 0;  // a load's answer counts only if no later load was asked for
  int interstitialLoads_ = 0;
  bool rewardedShowing_ = false;
  bool rewardEarned_ = false;  // the rewarded ad on screen ran to its end
  bool interstitialShowing_ = false;
  // The coin video pays its 500 coins on this network too: the player watched for them.
  bool isCoinReward_ = false;
};
