/*
 * Runs the primary ad network, the consent service and the fallback network off one notification
 * queue: calls post their callbacks, often with a delay, and pump() delivers what has come due.
 * Both networks share a single on-screen slot, shown_, so a show on one is refused while the
 * other's ad is up. showAd() or the fallback show() fills the slot, markRan() records that the
 * length has run, and closeShown() empties it and tells whoever was showing. The fallback network
 * must be initialised, and a placement loaded, before it can show.
 */
#include "platform/ads/HouseAds.h"

#include <algorithm>

namespace eng::ads {

std::string AdError::text() const { return "code " + std::to_string(code) + ": " + message; }

const char* appStateName(AppState s) {
  return s == AppState::kForeground ? "Foreground" : "Background";
}

namespace {
constexpr double kQuickSeconds = 0.2;  // initialisation and consent answers
}

// One loaded full-screen ad of the primary network.
struct HouseAds::Ad : FullScreenAd, std::enable_shared_from_this<HouseAds::Ad> {
  HouseAds* network = nullptr;
  Format kind = Format::kRewarded;
  std::string response;
  // Set only when a show reaches the screen, so an ad refused because another is up can be shown
  // later.
  bool spent = false;
  bool gone = false;

  Format format() const override { return kind; }
  const std::string& responseInfo() const override { return response; }
  bool canShow() const override { return !spent && !gone; }
  void show(std::function<void(const Reward&)> earned) override {
    network->showAd(shared_from_this(), std::move(earned));
  }
  // An ad destroyed while on screen stays there until it is closed, and its close and
  // reward are still delivered.
  void destroy() override { gone = true; }
};

struct HouseAds::Banner : BannerView {
  HouseAds* network = nullptr;
  ShownBanner view;
  bool requested = false;
  bool loaded = false;
  bool gone = false;
  // Lets load() give its timer a weak reference, so a pending load does not keep a released banner
  // alive.
  std::weak_ptr<Banner> self;

  void load(const AdRequest&) override {
    if (gone || requested) return;
    // Set before the fill check, so a banner makes one request in its life, filled or not.
    requested = true;
    if (!network->fills(network->script.primary)) return;  // no fill: nothing is shown
    std::weak_ptr<Banner> me = self;
    network->queue_.postAt(network->queue_.now() + network->script.loadSeconds, [me] {
      if (auto b = me.lock(); b && !b->gone) b->loaded = true;
    });
  }
  void destroy() override { gone = true; }
  bool destroyed() const override { return gone; }
};

// kOpenFail counts as a fill because its failure comes later, when the ad is shown.
bool HouseAds::fills(Fill f) const {
  return reachable_ && (f == Fill::kFill || f == Fill::kOpenFail);
}

// Call only after fills() has returned false: kFill would come out as an internal error. The
// fallback load() turns these codes into its own error names.
AdError HouseAds::loadFailure(Fill f) const {
  if (!reachable_) return {2, "no network"};
  if (f == Fill::kNoFill) return {3, "no fill"};
  return {0, "internal error"};
}

void HouseAds::pump(double now, bool networkReachable) {
  // Set before the queue runs, so callbacks delivered in this pass see the new network state.
  reachable_ = networkReachable;
  queue_.pump(now);
}

void HouseAds::appStateChanged(AppState s) {
  for (auto& [id, fn] : appState_) {
    // Each notification carries its own copy of the handler, so one already queued still arrives
    // after unsubscribeAppState().
    auto f = fn;
    queue_.post([f, s] { f(s); });
  }
}

// ---- primary network ----

void HouseAds::initialize(std::function<void()> done) {
  queue_.postAt(queue_.now() + kQuickSeconds, [done] {
    if (done) done();
  });
}

void HouseAds::load(Format format, const std::string& unitId, const AdRequest&, LoadDone done) {
  std::shared_ptr<Ad> ad;
  AdError error;
  // The outcome is settled now and only reported after loadSeconds; losing the network in between
  // does not change it.
  if (fills(script.primary)) {
    ad = std::make_shared<Ad>();
    ad->network = this;
    ad->kind = format;
    ad->response = "house ad #" + std::to_string(++serial_) + " for " + unitId;
  } else {
    error = loadFailure(script.primary);
  }
  queue_.postAt(queue_.now() + script.loadSeconds, [ad, error, done] {
    if (!done) return;
    if (ad) {
      done(ad, nullptr);
    } else {
      // The error lives inside the queued callback, so the receiver must copy it to keep it.
      done(nullptr, &error);
    }
  });
}

std::shared_ptr<BannerView> HouseAds::createBanner(const std::string&, BannerSize size,
                                                   BannerPosition position) {
  auto b = std::make_shared<Banner>();
  b->network = this;
  b->view = {++serial_, size, position};
  b->self = b;
  // The list holds weak references and the caller owns the banner; entries for released banners
  // are cleared out here.
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(),
                                [](const std::weak_ptr<Banner>& w) { return w.expired(); }),
                 banners_.end());
  banners_.push_back(b);
  return b;
}

int HouseAds::subscribeAppState(std::function<void(AppState)> fn) {
  // Ids come from the counter shared with ads, banners and showings, so they start above 0 and may
  // have gaps.
  int id = ++serial_;
  appState_[id] = std::move(fn);
  return id;
}

void HouseAds::unsubscribeAppState(int id) { appState_.erase(id); }

void HouseAds::showAd(const std::shared_ptr<Ad>& ad, std::function<void(const Reward&)> earned) {
  std::weak_ptr<Ad> weak = ad;
  // Reports a refusal through the queue rather than inside the call, and drops it if the ad has
  // been released or destroyed by then.
  auto failOpen = [this, weak](AdError e) {
    queue_.post([weak, e] {
      if (auto a = weak.lock(); a && !a->gone && a->onFailedToOpen) a->onFailedToOpen(e);
    });
  };
  if (!ad->canShow()) return failOpen({5, "the ad was already shown"});
  if (shown_) return failOpen({4, "another ad is on screen"});
  if (script.primary == Fill::kOpenFail) return failOpen({1, "the ad could not open"});

  ad->spent = true;
  Showing s;
  s.view.kind = ad->kind == Format::kRewarded               ? ShownAd::Kind::kRewarded
                : ad->kind == Format::kRewardedInterstitial ? ShownAd::Kind::kRewardedInterstitial
                                                            : ShownAd::Kind::kAppOpen;
  s.view.startedAt = queue_.now();
  s.view.length =
      s.view.kind == ShownAd::Kind::kAppOpen ? script.appOpenSeconds : script.videoSeconds;
  s.serial = ++serial_;
  // The slot owns the ad from here, so it survives the caller letting go of it until closeShown().
  s.ad = ad;
  s.earned = std::move(earned);
  shown_ = std::move(s);
  queue_.post([weak] {
    auto a = weak.lock();
    if (!a) return;
    if (a->onOpened) a->onOpened();
    if (a->onImpression) a->onImpression();
    if (a->onPaid) a->onPaid(0, "USD");  // house ads earn nothing
  });
  // The serial ties the timer to this showing. If a 3-second video starts at 10, is completed
  // early at 11 and another opens at 12, the timer due at 13 finds a different serial and leaves
  // the new video alone.
  int serial = shown_->serial;
  queue_.postAt(queue_.now() + shown_->view.length, [this, serial] {
    if (!shown_ || shown_->serial != serial || shown_->view.ran) return;
    markRan();
    if (!script.waitForPlayer) closeShown();
  });
}

// Needs a filled slot, and must run once per showing or the reward is posted twice. The fallback
// video gets no reward callback; its listener learns the result from the completed flag in
// closeShown().
void HouseAds::markRan() {
  shown_->view.ran = true;
  if (shown_->view.kind == ShownAd::Kind::kRewarded ||
      shown_->view.kind == ShownAd::Kind::kRewardedInterstitial) {
    auto earned = shown_->earned;
    queue_.post([earned] {
      if (earned) earned(Reward{"coins", 1});
    });
  }
}

void HouseAds::closeShown() {
  Showing s = std::move(*shown_);
  // The slot is emptied before anyone is told, so a callback can show the next ad straight away.
  shown_.reset();
  if (s.listener) {
    FallbackListener* l = s.listener;
    std::string placement = s.placement;
    bool completed = s.view.ran;
    // The listener is also passed as the notification's owner, which lets forget() drop it from
    // the queue.
    queue_.post([l, placement, completed] { l->onShowComplete(placement, completed); }, l);
    return;
  }
  // Null for a fallback video whose listener was forgotten; the notification then does nothing.
  std::shared_ptr<Ad> ad = s.ad;
  queue_.post([ad] {
    if (ad && ad->onClosed) ad->onClosed();
  });
}

double HouseAds::remaining() const {
  if (!shown_) return 0;
  // Started at 10 with length 3, this gives 2 at time 11, and stays at 0 while a finished video
  // waits to be closed.
  return std::max(0.0, shown_->view.startedAt + shown_->view.length - queue_.now());
}

std::vector<ShownBanner> HouseAds::banners() const {
  std::vector<ShownBanner> out;
  for (const auto& w : banners_)
    if (auto b = w.lock(); b && b->loaded && !b->gone) out.push_back(b->view);
  return out;
}

bool HouseAds::skip() {
  if (!shown_ || shown_->view.ran) return false;
  if (onPlayerAction) onPlayerAction("skip");
  // Without markRan() no reward is posted, and a fallback listener gets completed as false.
  closeShown();
  return true;
}

bool HouseAds::complete() {
  if (!shown_) return false;
  // A video that has already run and is waiting for the player has had its reward posted, so it is
  // only closed.
  if (!shown_->view.ran) markRan();
  closeShown();
  return true;
}

bool HouseAds::close() {
  // A video can be closed only after it has run; the app-open card can be closed at any time.
  if (!shown_ || (!shown_->view.ran && shown_->view.kind != ShownAd::Kind::kAppOpen)) return false;
  if (onPlayerAction) onPlayerAction("close");
  closeShown();
  return true;
}

bool HouseAds::click() {
  if (!shown_) return false;
  if (onPlayerAction) onPlayerAction("click");
  if (FallbackListener* l = shown_->listener) {
    std::string placement = shown_->placement;
    queue_.post([l, placement] { l->onShowClick(placement); }, l);
  } else {
    std::shared_ptr<Ad> ad = shown_->ad;
    queue_.post([ad] {
      if (ad && ad->onClicked) ad->onClicked();
    });
  }
  return true;
}

// ---- consent ----

void HouseAds::update(const ConsentRequest& request, std::function<void(const AdError*)> done) {
  bool eea = request.debugGeographyEea;
  queue_.postAt(queue_.now() + kQuickSeconds, [this, eea, done] {
    // The network is checked when the answer is due, not when it was asked for; a failure leaves
    // the earlier status in place.
    if (!reachable_) {
      AdError e{2, "no network"};
      if (done) done(&e);
      return;
    }
    // An answer already given outranks both the debug region and the script.
    if (consentAnswered_) {
      consentStatus_ = ConsentStatus::kObtained;
    } else if (eea) {
      consentStatus_ = ConsentStatus::kRequired;
    } else {
      consentStatus_ = script.consent;
    }
    if (done) done(nullptr);
  });
}

bool HouseAds::isFormAvailable() const {
  return consentStatus_ == ConsentStatus::kRequired || consentStatus_ == ConsentStatus::kObtained;
}

namespace {
struct HouseConsentForm : ConsentForm {
  HouseAds* network = nullptr;
  // The form sits outside the class and cannot reach consentClosed_, so loadForm() supplies this
  // closure, which can.
  std::function<void(std::function<void(const AdError*)>)> open;
  void show(std::function<void(const AdError*)> closed) override { open(std::move(closed)); }
};
}  // namespace

void HouseAds::loadForm(std::function<void(std::shared_ptr<ConsentForm>, const AdError*)> done) {
  auto form = std::make_shared<HouseConsentForm>();
  form->network = this;
  form->open = [this](std::function<void(const AdError*)> closed) {
    if (consentClosed_) {
      AdError e{4, "a consent form is already on screen"};
      queue_.post([closed, e] {
        if (closed) closed(&e);
      });
      return;
    }
    // A non-empty consentClosed_ is what marks the form as on screen, so a missing callback is
    // replaced by one that does nothing.
    consentClosed_ = closed ? std::move(closed) : [](const AdError*) {};
  };
  queue_.postAt(queue_.now() + kQuickSeconds, [this, form, done] {
    if (!done) return;
    // Checked on delivery, so an update() that finishes while the form loads is taken into
    // account.
    if (!isFormAvailable()) {
      AdError e{6, "no consent form for this region"};
      done(nullptr, &e);
      return;
    }
    done(form, nullptr);
  });
}

bool HouseAds::answerConsent(bool agreed) {
  if (!consentClosed_) return false;
  auto closed = std::move(consentClosed_);
  // A moved-from std::function has an unspecified value; without this the form could still count
  // as on screen.
  consentClosed_ = nullptr;
  consentAnswered_ = true;
  consentGiven_ = agreed;
  consentStatus_ = ConsentStatus::kObtained;
  if (onPlayerAction) onPlayerAction(agreed ? "agree" : "decline");
  queue_.post([closed] { closed(nullptr); });
  return true;
}

void HouseAds::restoreConsent(bool agreed) {
  // The status is left alone here and becomes kObtained at the next update() that finds a network.
  consentAnswered_ = true;
  consentGiven_ = agreed;
}

// ---- fallback network ----

void HouseAds::initialize(const std::string& gameId, bool, FallbackListener* listener) {
  // A repeat call, during or after a successful start, returns without notifying its listener.
  if (fallbackReady_ || fallbackInitialising_) return;
  fallbackInitialising_ = true;
  queue_.postAt(
      queue_.now() + kQuickSeconds,
      [this, gameId, listener] {
        // Cleared on failure too, so an empty game id can be followed by another attempt.
        fallbackInitialising_ = false;
        if (gameId.empty()) {
          if (listener) listener->onInitializationFailed("INVALID_ARGUMENT", "no game id given");
          return;
        }
        fallbackReady_ = true;
        if (listener) listener->onInitializationComplete();
      },
      listener);
}

void HouseAds::load(const std::string& placement, FallbackListener* listener) {
  if (!fallbackReady_) {
    queue_.post(
        [listener, placement] {
          listener->onAdFailedToLoad(placement, "NOT_INITIALIZED", "initialise the network first");
        },
        listener);
    return;
  }
  bool fill = fills(script.fallback);
  AdError e = fill ? AdError{} : loadFailure(script.fallback);
  queue_.postAt(
      queue_.now() + script.loadSeconds,
      [this, listener, placement, fill, e] {
        if (!fill) {
          std::string code = e.code == 3   ? "NO_FILL"
                             : e.code == 2 ? "NETWORK_ERROR"
                                           : "INTERNAL_ERROR";
          listener->onAdFailedToLoad(placement, code, e.message);
          return;
        }
        // Kept as a set: loading a placement twice before showing it still allows one show.
        loadedPlacements_.insert(placement);
        listener->onAdLoaded(placement);
      },
      listener);
}

void HouseAds::show(const std::string& placement, FallbackListener* listener) {
  // The queued callback keeps the bare code pointer, so callers must pass string literals, which
  // outlive the call.
  auto fail = [&](const char* code, const std::string& message) {
    queue_.post(
        [listener, placement, code, message] { listener->onShowFailure(placement, code, message); },
        listener);
  };
  if (!fallbackReady_) return fail("NOT_INITIALIZED", "initialise the network first");
  if (!loadedPlacements_.count(placement))
    return fail("NOT_READY", "placement " + placement + " is not loaded");
  if (shown_) return fail("ALREADY_SHOWING", "another ad is on screen");
  if (script.fallback == Fill::kOpenFail)
    return fail("VIDEO_PLAYER_ERROR", "the video could not play");

  // Reached only after the refusals above, so a failed show leaves the placement loaded.
  loadedPlacements_.erase(placement);  // one show per load
  Showing s;
  s.view.kind = ShownAd::Kind::kFallbackVideo;
  s.view.startedAt = queue_.now();
  s.view.length = script.videoSeconds;
  s.serial = ++serial_;
  s.listener = listener;
  s.placement = placement;
  shown_ = std::move(s);
  queue_.post([listener, placement] { listener->onShowStart(placement); }, listener);
  int serial = shown_->serial;
  queue_.postAt(queue_.now() + script.videoSeconds, [this, serial] {
    if (!shown_ || shown_->serial != serial || shown_->view.ran) return;
    markRan();
    if (!script.waitForPlayer) closeShown();
  });
}

void HouseAds::forget(FallbackListener* listener) {
  queue_.forget(listener);
  // The video itself plays on and keeps the slot until it closes, but its clicks and its end are
  // reported to nobody.
  if (shown_ && shown_->listener == listener) shown_->listener = nullptr;
}

}  // namespace eng::ads
