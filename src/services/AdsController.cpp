/*
 * Loads and shows the primary network's ads and turns a watched video into its reward. A reward
 * button sets a flag and shows the rewarded ad; the earned callback only marks the video as
 * watched, and closing it pays through GrantReward. When no rewarded ad is ready, the button turns
 * to another source and starts a new load. The rewarded interstitial pays directly in its earned
 * callback instead. Callbacks that need the controller hold an eng::Ref and check it, since an
 * answer can arrive after the object is gone.
 */
#include "services/AdsController.h"

#include "frontend/MainMenu.h"
#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "progress/GamePlayReward.h"
#include "progress/GiftReward.h"
#include "progress/KiteSelection.h"
#include "progress/Prefs.h"
#include "progress/SetScore.h"
#include "services/AppOpenAdManager.h"
#include "services/FallbackAdsController.h"

namespace ads = eng::ads;
namespace key = kites::prefs::key;

eng::Ref<AdsController> AdsController::Instance;

// ---- life ----

void AdsController::onAwake() {
  eng::Engine& engine = gameObject().engine();
  // The first object claims Instance and survives scene loads. A later scene's copy destroys its
  // whole object, sibling components included, and isCopy_ keeps onStart from loading ads or
  // subscribing should it still run.
  if (!Instance) {
    Instance = this;
    engine.keepOnLoad(&gameObject());
  } else if (Instance.get() != this) {
    isCopy_ = true;
    engine.destroy(&gameObject());
  }
  network().initialize([] {});
}

void AdsController::onStart() {
  if (isCopy_) return;
  RequestRewardedInterstitial();
  CreateAndLoadRewardedAd();
  if (AppOpenAdManager* a = appOpen()) a->LoadAppOpenAd();
  eng::Ref<AdsController> self(this);
  appStateSubscription_ = network().subscribeAppState([self](ads::AppState s) {
    if (AdsController* me = self.get()) me->OnAppStateChanged(s);
  });
}

// A banner destroyed through its public slot by other code leaves the slot empty too.
void AdsController::onUpdate() {
  // Until the next update the slot can still hold a destroyed view, so code that reads it in
  // between has to ask destroyed() itself.
  if (bannerView && bannerView->destroyed()) bannerView = nullptr;
  if (bannerViewRectangle && bannerViewRectangle->destroyed()) bannerViewRectangle = nullptr;
}

void AdsController::onDestroy() {
  // Zero means that no subscription was made, as in a copy whose onStart returned early.
  if (appStateSubscription_) network().unsubscribeAppState(appStateSubscription_);
  // A copy is destroyed while the kept object lives on, so only the owner may empty Instance.
  if (Instance.get() == this) Instance = nullptr;
}

ads::PrimaryAdNetwork& AdsController::network() const {
  return gameObject().engine().services().ads();
}
FallbackAdsController* AdsController::fallback() const {
  return gameObject().get<FallbackAdsController>();
}
AppOpenAdManager* AdsController::appOpen() const { return gameObject().get<AppOpenAdManager>(); }

// The two flags go up just before show() and come down in the ad's closed or failed callback. An
// app open ad is not counted here.
bool AdsController::fullScreenAdShowing() const {
  FallbackAdsController* f = fallback();
  return rewardedShowing_ || interstitialShowing_ || (f && f->videoShowing());
}

// ---- reward routing ----

bool AdsController::GrantReward(eng::Engine& engine, Reward reward, int index) {
  // Hidden panels still pay: the player has watched the video.
  const char* payer = "";
  // Cases that need an object name their payer before searching, so that a break reaches the log
  // line with the right name. The index matters only to kKite and kThread. kSpin raises a stored
  // counter and needs no object, so it is never dropped.
  switch (reward) {
    case Reward::kDoubleCoins:
      payer = "SPGameManager";
      if (auto* m = engine.findObjectOfType<SPGameManager>(true)) {
        m->DoubleCoins();
        return true;
      }
      break;
    case Reward::kDoubleGift:
      payer = "MainMenu";
      if (auto* m = engine.findObjectOfType<MainMenu>(true)) {
        m->CollectGift(2);
        return true;
      }
      break;
    case Reward::kSpin:
      kites::prefs::increment(key::kSpin);
      return true;
    case Reward::kCoins:
      payer = "SetScore";
      if (auto* w = engine.findObjectOfType<SetScore>(true)) {
        w->AddCoins();
        return true;
      }
      break;
    case Reward::kGamePlay:
      payer = "GamePlayReward";
      if (auto* r = engine.findObjectOfType<GamePlayReward>(true)) {
        r->CollectReward(2);
        return true;
      }
      break;
    case Reward::kKite:
      payer = "KiteSelection";
      if (auto* shop = engine.findObjectOfType<KiteSelection>(true)) {
        shop->KitePurchaseAd(index);
        return true;
      }
      break;
    case Reward::kThread:
      payer = "KiteSelection";
      if (auto* shop = engine.findObjectOfType<KiteSelection>(true)) {
        shop->ThreadPurchaseAd(index);
        return true;
      }
      break;
    case Reward::kFreeDaily:
      payer = "GiftReward";
      if (auto* g = engine.findObjectOfType<GiftReward>(true)) {
        g->GiveFreeReward();
        return true;
      }
      break;
  }
  eng::log::error(std::string("video reward dropped: no ") + payer + " in the loaded scenes");
  return false;
}

bool AdsController::rewardedReady() const { return rewardedAd && rewardedAd->canShow(); }

void AdsController::clearRewardFlags() {
  isDoubleCoinsReward = isDoubleGiftReward = isGamePlayReward = false;
  isSpinWheelReward = isKiteRewarded = isFreeDailyReward = isCoinReward_ = false;
}

// Call only after rewardedReady(), as rewardedAd is used unchecked, and with the reward flag
// already set. rewardEarned_ is reset before show(), so that an earlier video's result cannot pay
// for this one. The earned callback has to come before onClosed, where its mark is read.
void AdsController::showRewarded() {
  rewardedShowing_ = true;
  rewardEarned_ = false;
  eng::Ref<AdsController> self(this);
  rewardedAd->show([self](const ads::Reward&) {
    if (AdsController* me = self.get()) me->rewardEarned_ = true;
  });
}

// The flag is set before showing, so that onRewardedClosed knows what to pay. Without a ready ad
// no flag is set: the fallback controller takes over the request, and the new load serves a later
// press. The other reward buttons repeat this with their own flag; the kite button differs in its
// second choice.
void AdsController::DoubleCoinRewardedVideo() {
  if (rewardedReady()) {
    isDoubleCoinsReward = true;
    isDoubleGiftReward = isSpinWheelReward = false;
    showRewarded();
    return;
  }
  if (FallbackAdsController* f = fallback()) f->ShowDoubleCoinRewardedAd();
  CreateAndLoadRewardedAd();
}

void AdsController::DoubleGiftVideo() {
  if (rewardedReady()) {
    isDoubleGiftReward = true;
    isDoubleCoinsReward = isSpinWheelReward = false;
    showRewarded();
    return;
  }
  if (FallbackAdsController* f = fallback()) f->ShowGiftRewardedAd();
  CreateAndLoadRewardedAd();
}

void AdsController::SpinWheelRewardedVideo() {
  if (rewardedReady()) {
    isSpinWheelReward = true;
    isDoubleCoinsReward = isDoubleGiftReward = false;
    showRewarded();
    return;
  }
  if (FallbackAdsController* f = fallback()) f->ShowSpinPRewardedAd();
  CreateAndLoadRewardedAd();
}

void AdsController::GamePlayRewardedVideo() {
  if (rewardedReady()) {
    isGamePlayReward = true;
    isDoubleCoinsReward = isDoubleGiftReward = false;
    showRewarded();
    return;
  }
  if (FallbackAdsController* f = fallback()) f->ShowGamePlayRewardedAd();
  CreateAndLoadRewardedAd();
}

// Tries three sources in turn: the rewarded ad, the rewarded interstitial and, inside
// ShowKiteRewardedInterstitialAd, the fallback network. The index is stored because the grant
// comes later, from a callback that reads kiteNumber.
void AdsController::KitePurchaseRewardedVideo(int Kiteindex) {
  if (rewardedReady()) {
    isKiteRewarded = true;
    kiteNumber = Kiteindex;
    isDoubleCoinsReward = isDoubleGiftReward = isGamePlayReward = false;
    showRewarded();
    return;
  }
  kiteNumber = Kiteindex;
  ShowKiteRewardedInterstitialAd(Kiteindex);
  CreateAndLoadRewardedAd();
}

void AdsController::ShowFreeDailyRewardRewardedAd() {
  if (rewardedReady()) {
    isFreeDailyReward = true;
    isDoubleCoinsReward = isDoubleGiftReward = isGamePlayReward = isKiteRewarded = false;
    showRewarded();
    return;
  }
  if (FallbackAdsController* f = fallback()) f->ShowFreeDailyRewardRewardedAd();
  CreateAndLoadRewardedAd();
}

void AdsController::CoinRewardedVideo() {
  if (rewardedReady()) {
    isDoubleCoinsReward = isDoubleGiftReward = isSpinWheelReward = false;
    isCoinReward_ = true;
    showRewarded();
    return;
  }
  if (FallbackAdsController* f = fallback()) f->ShowCoinRewardedAd();
  CreateAndLoadRewardedAd();
}

// Settles the video that has just closed. Table order decides: the first flag found set is taken
// and the loop stops. With isSpinWheelReward set, a video watched to its end raises the spin
// counter, while one closed early only has its flag cleared.
void AdsController::onRewardedClosed() {
  eng::log::info("Rewarded ad full screen content closed.");
  rewardedShowing_ = false;
  struct Row {
    bool* flag;
    Reward reward;
  };
  const Row order[] = {{&isDoubleCoinsReward, Reward::kDoubleCoins},
                       {&isDoubleGiftReward, Reward::kDoubleGift},
                       {&isGamePlayReward, Reward::kGamePlay},
                       {&isSpinWheelReward, Reward::kSpin},
                       {&isKiteRewarded, Reward::kKite},
                       {&isFreeDailyReward, Reward::kFreeDaily},
                       {&isCoinReward_, Reward::kCoins}};
  for (const Row& r : order) {
    if (!*r.flag) continue;
    // Cleared whatever happens, so that it never pays out on a later, different video.
    *r.flag = false;
    if (rewardEarned_) {
      // kiteNumber goes along with whichever reward is due, but of the rewards in this table only
      // kKite uses it.
      GrantReward(gameObject().engine(), r.reward, kiteNumber);
    } else {
      eng::log::info("Rewarded ad closed before its end: no reward.");
    }
    break;
  }
  rewardEarned_ = false;
}

// ---- rewarded interstitial ----

void AdsController::showInterstitialFor(void (AdsController::*earned)()) {
  interstitialShowing_ = true;
  eng::Ref<AdsController> self(this);
  rewardedInterstitialAd->show([self, earned](const ads::Reward&) {
    if (AdsController* me = self.get()) (me->*earned)();
  });
}

void AdsController::ShowKiteRewardedInterstitialAd(int Kiteindex) {
  kiteNumber = Kiteindex;
  if (rewardedInterstitialAd) {
    showInterstitialFor(&AdsController::userEarnedRewardCallback);
    return;
  }
  // With no interstitial loaded, the fallback network gets this request and the new load serves a
  // later one.
  if (FallbackAdsController* f = fallback()) f->ShowKiteRewardedAd(kiteNumber);
  RequestRewardedInterstitial();
}

// There is no fallback here: with nothing loaded, the call only starts a load and shows no ad.
void AdsController::ShowThreadRewardedInterstitialAd(int Threadindex) {
  threadNumber = Threadindex;
  if (!rewardedInterstitialAd) {
    RequestRewardedInterstitial();
    return;
  }
  showInterstitialFor(&AdsController::userEarnedThreadRewardCallback);
}

void AdsController::ShowRewardedInterstitialAd() {
  if (!rewardedInterstitialAd) {
    RequestRewardedInterstitial();
    return;
  }
  showInterstitialFor(&AdsController::userNotRewardCallback);
}

// The earned callback carries no index, so this grants the kite stored by the last request.
void AdsController::userEarnedRewardCallback() {
  GrantReward(gameObject().engine(), Reward::kKite, kiteNumber);
  RequestRewardedInterstitial();
}

void AdsController::userEarnedThreadRewardCallback() {
  GrantReward(gameObject().engine(), Reward::kThread, threadNumber);
  RequestRewardedInterstitial();
}

// Does nothing, so an ad shown through ShowRewardedInterstitialAd grants no reward.
void AdsController::userNotRewardCallback() {}

// ---- loads ----

void AdsController::CreateAndLoadRewardedAd() {
  if (rewardedAd) rewardedAd->destroy();
  rewardedAd = nullptr;
  // Each request takes the next number, and its answer counts only while that number is the
  // latest. With loads 1 and 2 pending, the answer to 1 finds rewardedLoads_ at 2, so its ad is
  // destroyed and not put in the slot.
  int load = ++rewardedLoads_;
  eng::Ref<AdsController> self(this);
  network().load(ads::Format::kRewarded, RewardedId, ads::AdRequest{},
                 [self, load](std::shared_ptr<ads::FullScreenAd> ad, const ads::AdError* error) {
                   AdsController* me = self.get();
                   if (!me || load != me->rewardedLoads_) {
                     if (ad) ad->destroy();
                     return;
                   }
                   // A failed load leaves the slot empty and is not retried here; the next reward
                   // button that finds no ad asks again.
                   if (error || !ad) {
                     eng::log::info("Rewarded failed to load" +
                                    (error ? error->text() : std::string("no ad")));
                     return;
                   }
                   eng::log::info("Rewarded ad loaded !!");
                   me->rewardedAd = ad;
                   // Without these handlers the ad could still be shown, but closing it would
                   // neither pay nor reset rewardedShowing_.
                   me->RewardedAdEvents(ad);
                 });
}

void AdsController::RequestRewardedInterstitial() {
  const std::string unit = isTestMode ? ads::kTestRewardedInterstitialUnit : RewardInterstitialId;
  if (rewardedInterstitialAd) rewardedInterstitialAd->destroy();
  rewardedInterstitialAd = nullptr;
  eng::log::info("Loading the rewarded interstitial ad.");
  ads::AdRequest request;
  request.keywords.push_back(RewardInterstitialKeyword);
  // A counter of its own keeps a new interstitial request from cancelling a pending rewarded load.
  int load = ++interstitialLoads_;
  eng::Ref<AdsController> self(this);
  network().load(
      ads::Format::kRewardedInterstitial, unit, request,
      [self, load](std::shared_ptr<ads::FullScreenAd> ad, const ads::AdError* error) {
        AdsController* me = self.get();
        if (!me || load != me->interstitialLoads_) {
          if (ad) ad->destroy();
          return;
        }
        if (error || !ad) {
          eng::log::error("rewarded interstitial ad failed to load an ad with error : " +
                          (error ? error->text() : std::string("no ad")));
          return;
        }
        eng::log::info("Rewarded interstitial ad loaded with response : " + ad->responseInfo());
        me->rewardedInterstitialAd = ad;
        me->RegisterEventHandlers(ad);
      });
}

// The handlers capture a Ref to the controller and not the ad: an ad whose own callback held its
// shared_ptr would keep itself alive.
void AdsController::RewardedAdEvents(const std::shared_ptr<ads::FullScreenAd>& ad) {
  eng::Ref<AdsController> self(this);
  ad->onPaid = [](int64_t value, const std::string& currency) {
    eng::log::info("Rewarded ad paid " + std::to_string(value) + " " + currency + ".");
  };
  ad->onImpression = [] { eng::log::info("Rewarded ad recorded an impression."); };
  ad->onClicked = [] { eng::log::info("Rewarded ad was clicked."); };
  ad->onOpened = [] { eng::log::info("Rewarded ad full screen content opened."); };
  ad->onClosed = [self] {
    if (AdsController* me = self.get()) me->onRewardedClosed();
  };
  ad->onFailedToOpen = [self](const ads::AdError& e) {
    eng::log::error("Rewarded ad failed to open full screen content with error : " + e.text());
    // The ad stays in its slot; its reward is not owed to whatever video shows next.
    if (AdsController* me = self.get()) {
      me->rewardedShowing_ = false;
      me->clearRewardFlags();
    }
  };
}

void AdsController::RegisterEventHandlers(const std::shared_ptr<ads::FullScreenAd>& ad) {
  eng::Ref<AdsController> self(this);
  ad->onPaid = [](int64_t value, const std::string& currency) {
    eng::log::info("Rewarded interstitial ad paid " + std::to_string(value) + " " + currency + ".");
  };
  ad->onImpression = [] { eng::log::info("Rewarded interstitial ad recorded an impression."); };
  ad->onClicked = [] { eng::log::info("Rewarded interstitial ad was clicked."); };
  ad->onOpened = [] { eng::log::info("Rewarded interstitial ad full screen content opened."); };
  ad->onClosed = [self] {
    eng::log::info("Rewarded interstitial ad full screen content closed.");
    if (AdsController* me = self.get()) {
      me->interstitialShowing_ = false;
      // The ad just closed has been used, so its replacement is requested now and can be ready for
      // the next request.
      me->RequestRewardedInterstitial();
    }
  };
  ad->onFailedToOpen = [self](const ads::AdError& e) {
    eng::log::error("Rewarded interstitial ad failed to open full screen content with error : " +
                    e.text());
    if (AdsController* me = self.get()) me->interstitialShowing_ = false;
  };
}

// ---- app state ----

void AdsController::OnAppStateChanged(ads::AppState state) {
  eng::log::info(std::string("App State is ") + ads::appStateName(state));
  if (state != ads::AppState::kForeground) return;
  // The app can return to the foreground with a video still up, and a second full screen ad must
  // not open over it.
  if (fullScreenAdShowing()) {
    eng::log::info("App open ad not shown: another full screen ad is on screen.");
    return;
  }
  if (AppOpenAdManager* a = appOpen()) a->ShowAppOpenAd();
}

// ---- banners and the interstitial hook ----

std::shared_ptr<ads::BannerView> AdsController::makeBanner(const std::string& unit,
                                                           ads::BannerSize size,
                                                           ads::BannerPosition position) {
  // Test mode replaces whichever unit the caller passed, so both banner slots then use the same
  // one.
  return network().createBanner(isTestMode ? ads::kTestBannerUnit : unit, size, position);
}

void AdsController::RequestBanner() {
  // The old view is destroyed before its slot is reused; overwriting the pointer alone would lose
  // this object's means of removing it.
  if (bannerView) bannerView->destroy();
  bannerView = makeBanner(BannerId, ads::BannerSize::kBanner, ads::BannerPosition::kTop);
  eng::log::info("Loading banner ad.");
  bannerView->load(ads::AdRequest{});
}

void AdsController::DestroyAdaptiveBanner() {
  if (!bannerView) return;
  bannerView->destroy();
  bannerView = nullptr;
}

void AdsController::RequestRectangleBanner() {
  if (bannerViewRectangle) bannerViewRectangle->destroy();
  bannerViewRectangle = makeBanner(RectangleBannerId, ads::BannerSize::kMediumRectangle,
                                   ads::BannerPosition::kBottomLeft);
  bannerViewRectangle->load(ads::AdRequest{});
}

void AdsController::DestroyRectangleBanner() {
  // An empty slot makes this a no-op, so it may be called without a banner or twice in a row.
  if (!bannerViewRectangle) return;
  bannerViewRectangle->destroy();
  bannerViewRectangle = nullptr;
}

void AdsController::ShowInterstitial() {}
