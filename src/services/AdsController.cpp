/*
 * Routes each request for a reward video to an ad format that can show it, and pays the reward
 * once the video has earned it. RequestRewardVideo walks the reward's row in kRoutes and hands
 * over to the rewarded ad, the rewarded interstitial or the FallbackAdsController on the same
 * object. The outcome arrives later in callbacks, which lead to GrantReward, to TellNoVideo or to
 * no payment; the pending rewards and showing flags tie a show call to those callbacks. Payers and
 * notices sit in process-wide lists that scenes fill beforehand. Banners and the app-open ad are
 * handled apart from this path.
 */
#include "services/AdsController.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "progress/Wallet.h"
#include "services/AppOpenAdManager.h"
#include "services/FallbackAdsController.h"

namespace ads = eng::ads;
using Reward = AdsController::Reward;

eng::Ref<AdsController> AdsController::Instance;

// ---- life ----

void AdsController::onAwake() {
  eng::Engine& engine = gameObject().engine();
  // The first controller to wake becomes Instance and survives scene loads. A later scene's ad
  // object finds the place taken and is destroyed whole, with the components beside this one.
  if (!Instance) {
    Instance = this;
    engine.keepOnLoad(&gameObject());
  } else if (Instance.get() != this) {
    // Keeps onStart from loading ads or subscribing, should it still run on an object already
    // marked for destruction.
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
  // The callback goes through a Ref instead of a bare this, so a state change that arrives after
  // the component is gone does nothing.
  appStateSubscription_ = network().subscribeAppState([self](ads::AppState s) {
    if (AdsController* me = self.get()) me->OnAppStateChanged(s);
  });
}

// A banner destroyed through its public slot by other code leaves the slot empty too.
void AdsController::onUpdate() {
  if (bannerView && bannerView->destroyed()) bannerView = nullptr;
  if (bannerViewRectangle && bannerViewRectangle->destroyed()) bannerViewRectangle = nullptr;
}

void AdsController::onDestroy() {
  // Zero means no subscription was made, as on a copy whose onStart returned early.
  if (appStateSubscription_) network().unsubscribeAppState(appStateSubscription_);
  // A copy being destroyed must not clear the pointer to the controller that stays.
  if (Instance.get() == this) Instance = nullptr;
}

ads::PrimaryAdNetwork& AdsController::network() const {
  return gameObject().engine().services().ads();
}
FallbackAdsController* AdsController::fallback() const {
  return gameObject().get<FallbackAdsController>();
}
AppOpenAdManager* AdsController::appOpen() const { return gameObject().get<AppOpenAdManager>(); }

// The flags behind this are set at the show call, not when the ad reports that it has opened, so
// the answer is already true while a video is still on its way to the screen.
bool AdsController::fullScreenAdShowing() const {
  FallbackAdsController* f = fallback();
  return rewardedShowing_ || interstitialShowing_ || (f && f->videoShowing());
}

// ---- reward routing ----

namespace {

// The ways a video can be shown.
enum class Way { kRewarded, kRewardedInterstitial, kFallback };

// Each reward's ways, tried in order until one can show.
struct Route {
  Reward reward;
  const char* what;  // for log lines
  Way ways[3];
  // Loops must stop here: unused entries of ways are zero, which reads as kRewarded. The thread's
  // row has one way, and reading on would wrongly offer it the rewarded ad.
  int count;
};
// Every reward needs a row here, because route() answers an unlisted one with the first row and
// would treat it as the double coins. Where the fallback is listed it stands last, and
// RequestRewardVideo relies on that by ending its walk there.
constexpr Route kRoutes[] = {
    {Reward::kDoubleCoins, "the double coins", {Way::kRewarded, Way::kFallback}, 2},
    {Reward::kDoubleGift, "the double gift", {Way::kRewarded, Way::kFallback}, 2},
    {Reward::kGamePlay, "the play-time reward", {Way::kRewarded, Way::kFallback}, 2},
    {Reward::kSpin, "the free spin", {Way::kRewarded, Way::kFallback}, 2},
    {Reward::kKite, "the kite", {Way::kRewarded, Way::kRewardedInterstitial, Way::kFallback}, 3},
    {Reward::kThread, "the thread", {Way::kRewardedInterstitial}, 1},
    {Reward::kFreeDaily, "the free gift", {Way::kRewarded, Way::kFallback}, 2},
    {Reward::kCoins, "the coin video", {Way::kRewarded, Way::kFallback}, 2},
};

const Route& route(Reward reward) {
  for (const Route& r : kRoutes)
    if (r.reward == reward) return r;
  return kRoutes[0];
}

struct Payment {
  Reward reward;
  // Only compared with the current engine, never followed, so an entry left from an engine that is
  // gone does no harm.
  const eng::Engine* engine;
  std::weak_ptr<char> owner;  // the payer goes with its owner
  AdsController::Payer pay;
};

std::vector<Payment>& payers() {
  // Built on first use, so a payer can register without depending on the order in which static
  // objects are set up.
  static std::vector<Payment> all;
  return all;
}

struct NoVideoNotice {
  const eng::Engine* engine;
  std::weak_ptr<char> owner;
  AdsController::Notice tell;
};

std::vector<NoVideoNotice>& notices() {
  static std::vector<NoVideoNotice> all;
  return all;
}

// Says only that the route lists the fallback; whether it may show on this device is answered by
// ShowRewardedVideo.
bool mayUseFallback(const Route& r) {
  for (int i = 0; i < r.count; ++i)
    if (r.ways[i] == Way::kFallback) return true;
  return false;
}

// The kite or thread a reward is for.
int indexFor(const AdsController& ads, Reward reward) {
  // Rewards without an index of their own also get kiteNumber, so a payer should read the index
  // only for a kite or a thread.
  return reward == Reward::kThread ? ads.threadNumber : ads.kiteNumber;
}

}  // namespace

// An empty payer is ignored. New entries go to the end, so of two live payers for the same reward
// the one registered first is paid.
void AdsController::RegisterPayer(Reward reward, const eng::Component& owner, Payer pay) {
  if (pay)
    payers().push_back({reward, &owner.gameObject().engine(), owner.lifeToken(), std::move(pay)});
}

// Spins are credited straight to the wallet. For other rewards the entries of dead owners are
// dropped first, then the first payer that matches both the reward and the current engine is
// called, and no further one, so a video pays once.
bool AdsController::GrantReward(Reward reward, int index) {
  if (reward == Reward::kSpin) {
    kites::Wallet::credit(kites::Wallet::kSpins, 1);
    return true;
  }
  auto& all = payers();
  all.erase(
      std::remove_if(all.begin(), all.end(), [](const Payment& p) { return p.owner.expired(); }),
      all.end());
  // Hidden panels still pay: the player has watched the video.
  const eng::Engine* engine = &eng::Engine::current();
  for (const Payment& p : all) {
    if (p.reward != reward || p.engine != engine) continue;
    // A registration made while paying can make the vector reallocate, which would destroy the
    // function in the middle of its own call. The copy prevents that, and the loop returns without
    // touching the list again.
    Payer pay = p.pay;  // paying may register others
    pay(index);
    return true;
  }
  eng::log::error(std::string("video reward dropped: nothing in the loaded scenes pays ") +
                  route(reward).what);
  return false;
}

void AdsController::RegisterNoVideoNotice(const eng::Component& owner, Notice tell) {
  if (tell) notices().push_back({&owner.gameObject().engine(), owner.lifeToken(), std::move(tell)});
}

void AdsController::TellNoVideo(Reward reward) {
  eng::log::info(std::string("no video to show for ") + route(reward).what +
                 "; the player is told to try later");
  auto& all = notices();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [](const NoVideoNotice& n) { return n.owner.expired(); }),
            all.end());
  const eng::Engine* engine = &eng::Engine::current();
  // Searched from the newest entry back, unlike the payers, so the notice registered last speaks
  // for the current engine. One notice is told per press.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->engine != engine) continue;
    // Copied for the same reason as a payer: telling the player may register another notice.
    Notice tell = it->tell;
    tell();
    return;
  }
}

// Runs when a primary ad that was asked to show could not open. A true answer from
// ShowRewardedVideo means only that the request was taken; if that show fails too, the fallback
// controller tells the player itself, so this returns without a notice. The thread may not use the
// fallback and goes straight to the notice.
void AdsController::fallbackOrTell(Reward reward) {
  if (mayUseFallback(route(reward)))
    if (FallbackAdsController* f = fallback())
      if (f->ShowRewardedVideo(reward, indexFor(*this, reward))) return;
  TellNoVideo(reward);
}

bool AdsController::rewardedReady() const { return rewardedAd && rewardedAd->canShow(); }

// Takes the first way that can show and remembers the ones passed over. For a kite with no
// rewarded ad ready but an interstitial loaded, notReady holds kRewarded, missed is 1, the
// interstitial is shown, and the rewarded ad is then loaded again for a later press.
void AdsController::RequestRewardVideo(Reward reward, int index) {
  // Kept because the primary ads report back without an index; indexFor reads it when the reward
  // is paid or passed to the fallback.
  if (reward == Reward::kKite) kiteNumber = index;
  if (reward == Reward::kThread) threadNumber = index;
  const Route& r = route(reward);
  Way notReady[3];
  int missed = 0;
  bool asked = false;  // a video was asked to show; its failure still tells the player
  for (int i = 0; i < r.count && !asked; ++i) {
    const Way way = r.ways[i];
    if (way == Way::kRewarded) {
      if (rewardedReady()) {
        showRewarded(reward);
        asked = true;
        break;
      }
    } else if (way == Way::kRewardedInterstitial) {
      if (rewardedInterstitialAd) {
        showInterstitial(reward);
        asked = true;
        break;
      }
    } else {
      // The fallback has no readiness query: an unloaded placement reports a failed show.
      FallbackAdsController* f = fallback();
      // False when there is no fallback component or it is switched off, and then the notice below
      // is told. It is not added to notReady, since the fallback controller looks after its own
      // loads.
      asked = f && f->ShowRewardedVideo(reward, index);
      break;
    }
    // A route has at most three ways, so the array cannot overflow.
    notReady[missed++] = way;
  }
  if (!asked) TellNoVideo(reward);
  // The formats that could not show load again, the last one tried first.
  for (int i = missed - 1; i >= 0; --i) {
    // Loading destroys whatever the slot holds, so only formats that were passed over are loaded
    // here, not the ad that was just asked to show.
    if (notReady[i] == Way::kRewarded) CreateAndLoadRewardedAd();
    if (notReady[i] == Way::kRewardedInterstitial) RequestRewardedInterstitial();
  }
}

// Call only after rewardedReady() has said yes, since the ad is used unchecked. The state is set
// before show(), so that a callback arriving during that call already finds it.
void AdsController::showRewarded(Reward reward) {
  pending_ = reward;
  rewardedShowing_ = true;
  rewardEarned_ = false;
  eng::Ref<AdsController> self(this);
  rewardedAd->show([self](const ads::Reward&) {
    // Earning is only noted here; payment waits for onRewardedClosed, when the ad has left the
    // screen.
    if (AdsController* me = self.get()) me->rewardEarned_ = true;
  });
}

// Pays only if a reward is pending and the earned notification came before the close. A player who
// closes early has pending_ set but rewardEarned_ false, and gets a log line instead.
void AdsController::onRewardedClosed() {
  eng::log::info("Rewarded ad full screen content closed.");
  rewardedShowing_ = false;
  // Cleared whatever happens, so that it never pays out on a later, different video.
  std::optional<Reward> reward = pending_;
  // Emptied before the payer runs, so a payer that asks for another video does not lose the reward
  // it has just set pending.
  pending_.reset();
  if (reward) {
    if (rewardEarned_) {
      GrantReward(*reward, indexFor(*this, *reward));
    } else {
      eng::log::info("Rewarded ad closed before its end: no reward.");
    }
  }
  rewardEarned_ = false;
}

// The rewarded interstitial pays on its earned-reward notification.
void AdsController::showInterstitial(Reward reward) {
  // The caller has already checked that the ad is there. Both fields are set before show(),
  // because the failure callback reads them to send the reward elsewhere.
  interstitialShowing_ = true;
  interstitialPending_ = reward;
  eng::Ref<AdsController> self(this);
  rewardedInterstitialAd->show([self, reward](const ads::Reward&) {
    if (AdsController* me = self.get()) {
      // Once the reward is earned nothing is pending, so a later callback cannot send the same
      // reward to the fallback as well.
      me->interstitialPending_.reset();
      GrantReward(reward, indexFor(*me, reward));
      me->RequestRewardedInterstitial();
    }
  });
}

// ---- loads ----

void AdsController::CreateAndLoadRewardedAd() {
  if (rewardedAd) rewardedAd->destroy();
  rewardedAd = nullptr;
  // Numbers the load so that a late answer can be recognised. If loads 1 and 2 are both under way,
  // the answer to 1 finds the counter at 2 and its ad is destroyed, while the answer to 2 fills
  // the slot.
  int load = ++rewardedLoads_;
  eng::Ref<AdsController> self(this);
  network().load(ads::Format::kRewarded, RewardedId, ads::AdRequest{},
                 [self, load](std::shared_ptr<ads::FullScreenAd> ad, const ads::AdError* error) {
                   AdsController* me = self.get();
                   if (!me || load != me->rewardedLoads_) {
                     // An ad nobody will hold is destroyed explicitly, also when the controller
                     // itself is gone.
                     if (ad) ad->destroy();
                     return;
                   }
                   if (error || !ad) {
                     eng::log::info("Rewarded failed to load" +
                                    (error ? error->text() : std::string("no ad")));
                     return;
                   }
                   eng::log::info("Rewarded ad loaded !!");
                   me->rewardedAd = ad;
                   // The handlers are attached as the ad enters the slot, so they are in place
                   // before any show.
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
  // Counted apart from the rewarded loads, so a new load of one format does not discard the
  // other's answer.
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

// The ad can outlive this component, so handlers that touch its state go through a Ref. None
// captures the ad itself: a shared pointer held by its own callbacks would keep it alive for good.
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
      std::optional<Reward> reward = me->pending_;
      // Cleared before the reward is handed on, because the fallback controller keeps its own
      // pending reward from there.
      me->pending_.reset();
      if (reward) me->fallbackOrTell(*reward);
    }
  };
}

// Unlike the rewarded ad, closing pays nothing here; payment is made in the callback given to
// show() in showInterstitial.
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
      // Still set only if the ad closed without being earned, and then the reward is dropped.
      me->interstitialPending_.reset();
      me->RequestRewardedInterstitial();
    }
  };
  ad->onFailedToOpen = [self](const ads::AdError& e) {
    eng::log::error("Rewarded interstitial ad failed to open full screen content with error : " +
                    e.text());
    if (AdsController* me = self.get()) {
      me->interstitialShowing_ = false;
      std::optional<Reward> reward = me->interstitialPending_;
      me->interstitialPending_.reset();
      // A kite can still get a fallback video at this point; a thread has no other way, so the
      // player is told.
      if (reward) me->fallbackOrTell(*reward);
    }
  };
}

// ---- app state ----

void AdsController::OnAppStateChanged(ads::AppState state) {
  eng::log::info(std::string("App State is ") + ads::appStateName(state));
  if (state != ads::AppState::kForeground) return;
  // The app can return to the foreground with a video still up, and an app-open ad must not be
  // laid over it.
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
  // Test mode replaces the unit for both banner slots, whichever id the caller passes.
  return network().createBanner(isTestMode ? ads::kTestBannerUnit : unit, size, position);
}

void AdsController::RequestBanner() {
  // The old view is destroyed before its slot is refilled, so that two banners do not share the
  // same place.
  if (bannerView) bannerView->destroy();
  bannerView = makeBanner(BannerId, ads::BannerSize::kBanner, ads::BannerPosition::kTop);
  eng::log::info("Loading banner ad.");
  bannerView->load(ads::AdRequest{});
}

// Clears the slot that RequestBanner fills. An empty slot is left as it is, so repeated calls are
// harmless.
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
  if (!bannerViewRectangle) return;
  bannerViewRectangle->destroy();
  bannerViewRectangle = nullptr;
}

void AdsController::ShowInterstitial() {}
