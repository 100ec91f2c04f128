#pragma once
// The primary ad network as the game uses it: one rewarded ad and one rewarded
// interstitial kept loaded, the one request for a reward video (turning to the fallback
// network when none is ready), the payers the scenes register for each reward, the two
// banner slots and the interstitial hook. One object per process, kept across scene
// loads, carrying FallbackAdsController and AppOpenAdManager beside it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ads/AdNetwork.h"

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
  int kiteNumber = 0;       // kite the last kite video was asked for
  int threadNumber = 0;     // thread the last thread video was asked for
  bool isTestMode = false;  // banners and the rewarded interstitial use the test units
  std::string BannerId;
  std::string RectangleBannerId;
  std::string RewardedId;
  std::string RewardInterstitialId;
  std::string RewardInterstitialKeyword = "kites";

  // Every reward a video can pay.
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

  // ---- rewarded videos ----
  // The one way to ask for a reward video. The primary's rewarded ad when it is ready;
  // otherwise the reward's next way (the rewarded interstitial for a kite, the fallback
  // network for all but the thread), and every format that was not ready loads again.
  // The thread goes to the rewarded interstitial only. `index` is the kite or thread.
  void RequestRewardVideo(Reward reward, int index = 0);

  // Pays `reward` (with the kite or thread index) for as long as `owner` lives, shown
  // or hidden; the scene that holds the owner registers it. Spins need no payer.
  using Payer = std::function<void(int index)>;
  static void RegisterPayer(Reward reward, const eng::Component& owner, Payer pay);
  // Pays through the live payer; false (and a log line) when there is none, and the
  // reward is dropped.
  static bool GrantReward(Reward reward, int index);

  // Tells the player that no video could be had for their press, for as long as `owner`
  // lives; the scene that holds the owner registers it.
  using Notice = std::function<void()>;
  static void RegisterNoVideoNotice(const eng::Component& owner, Notice tell);
  // A press found no video: a log line, and the loaded scene's notice if it has one.
  static void TellNoVideo(Reward reward);

  // ---- loads and their notifications ----
  void RequestRewardedInterstitial();
  void CreateAndLoadRewardedAd();
  void RewardedAdEvents(const std::shared_ptr<eng::ads::FullScreenAd>& ad);
  void RegisterEventHandlers(const std::shared_ptr<eng::ads::FullScreenAd>& ad);
  void OnAppStateChanged(eng::ads::AppState state);

  // ---- banners and the interstitial hook ----
  void RequestBanner();
  void DestroyAdaptiveBanner();
  void RequestRectangleBanner();
  void DestroyRectangleBanner();
  void ShowInterstitial();  // the hook: no interstitial is ever shown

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
  void showRewarded(Reward reward);
  void onRewardedClosed();
  void showInterstitial(Reward reward);
  // The primary's video would not open: the fallback's if the reward may use it, else
  // the player is told.
  void fallbackOrTell(Reward reward);
  std::shared_ptr<eng::ads::BannerView> makeBanner(const std::string& unit,
                                                   eng::ads::BannerSize size,
                                                   eng::ads::BannerPosition position);

  bool isCopy_ = false;
  int appStateSubscription_ = 0;
  int rewardedLoads_ = 0;  // a load's answer counts only if no later load was asked for
  int interstitialLoads_ = 0;
  bool rewardedShowing_ = false;
  // What the rewarded ad on screen pays when it closes, having run to its end.
  std::optional<Reward> pending_;
  bool rewardEarned_ = false;  // the rewarded ad on screen ran to its end
  bool interstitialShowing_ = false;
  std::optional<Reward> interstitialPending_;  // what the rewarded interstitial on screen is for
};
