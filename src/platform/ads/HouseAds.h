#pragma once
// Our own ad networks: house ads that promote the game itself, serving both the primary
// and the fallback interface. Loads take a little real time and fail without a network
// or when the script says so; a shown video runs its length and then earns its reward.
// In the window a view draws what is on screen and its controls call skip(), close()
// and answerConsent(); headless, a video closes itself once it has run, unless the
// script asks to wait for an "ad" verb.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Notifications.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/FallbackAdNetwork.h"

namespace eng::ads {

// What one network does with the next requests.
enum class Fill {
  kFill,       // loads fill, shows play
  kNoFill,     // loads complete with "no fill"
  kLoadError,  // loads complete with an internal error
  kOpenFail,   // loads fill, but every show fails to open
};

struct HouseAdScript {
  Fill primary = Fill::kFill;
  Fill fallback = Fill::kFill;
  bool waitForPlayer = false;  // a video that has run waits for close() instead of closing
  ConsentStatus consent = ConsentStatus::kNotRequired;  // outside the consent region
  double loadSeconds = 0.5;                             // real time
  double videoSeconds = 3;
  double appOpenSeconds = 2;
};

// The full-screen ad on screen, for the view that draws it.
struct ShownAd {
  enum class Kind { kRewarded, kRewardedInterstitial, kAppOpen, kFallbackVideo };
  Kind kind = Kind::kRewarded;
  double startedAt = 0;  // real seconds
  double length = 0;
  bool ran = false;  // ran its length: the reward is earned and the close control shows
  bool rewarded() const { return kind != Kind::kAppOpen; }
};

struct ShownBanner {
  int id = 0;
  BannerSize size = BannerSize::kBanner;
  BannerPosition position = BannerPosition::kTop;
};

class HouseAds : public PrimaryAdNetwork, public ConsentService, public FallbackAdNetwork {
 public:
  HouseAdScript script;

  // Advances loads and shows to `now` (real seconds) and delivers what is due.
  void pump(double now, bool networkReachable);
  void appStateChanged(AppState s);

  // ---- primary network ----
  void initialize(std::function<void()> done) override;
  void load(Format format, const std::string& unitId, const AdRequest& request,
            LoadDone done) override;
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                           BannerPosition position) override;
  int subscribeAppState(std::function<void(AppState)> fn) override;
  void unsubscribeAppState(int id) override;
  ConsentService& consent() override { return *this; }

  // ---- consent service ----
  void update(const ConsentRequest& request, std::function<void(const AdError*)> done) override;
  bool isFormAvailable() const override;
  void loadForm(std::function<void(std::shared_ptr<ConsentForm>, const AdError*)> done) override;
  ConsentStatus status() const override { return consentStatus_; }

  // ---- fallback network ----
  bool isInitialized() const override { return fallbackReady_; }
  void initialize(const std::string& gameId, bool testMode, FallbackListener* listener) override;
  void load(const std::string& placement, FallbackListener* listener) override;
  void show(const std::string& placement, FallbackListener* listener) override;
  void forget(FallbackListener* listener) override;

  // ---- what is on screen, and the player's controls ----
  const ShownAd* shown() const { return shown_ ? &shown_->view : nullptr; }
  double remaining() const;  // seconds left of the video on screen
  std::vector<ShownBanner> banners() const;
  bool consentFormShown() const { return static_cast<bool>(consentClosed_); }
  // Each returns false when there is nothing it can act on.
  // Told "skip", "close", "click", "agree" or "decline" each time one of these acts (the window's
  // replay recorder writes them as the script's `ad` events).
  std::function<void(const char* action)> onPlayerAction;
  bool skip();      // closes a video before its end: no reward
  bool complete();  // runs the video to its end now, then closes it
  bool close();     // closes a video that has run, or the app-open card
  bool click();
  bool answerConsent(bool agreed);
  bool consentGiven() const { return consentGiven_; }
  // The player's answer, once given (this run or an earlier one); kept by the platform.
  std::optional<bool> consentAnswer() const {
    return consentAnswered_ ? std::optional<bool>(consentGiven_) : std::nullopt;
  }
  // An answer given in an earlier run: the form does not ask again.
  void restoreConsent(bool agreed);

  // For the ads themselves.
  struct Ad;
  void showAd(const std::shared_ptr<Ad>& ad, std::function<void(const Reward&)> earned);

 private:
  struct Showing {
    ShownAd view;
    int serial = 0;
    std::shared_ptr<Ad> ad;  // a primary format, held until it is closed
    std::function<void(const Reward&)> earned;
    FallbackListener* listener = nullptr;  // the fallback video
    std::string placement;
  };
  struct Banner;
  bool fills(Fill f) const;
  AdError loadFailure(Fill f) const;
  void markRan();
  void closeShown();

  NotificationQueue queue_;
  bool reachable_ = true;
  int serial_ = 0;
  std::optional<Showing> shown_;
  std::vector<std::weak_ptr<Banner>> banners_;
  std::map<int, std::function<void(AppState)>> appState_;
  bool fallbackReady_ = false;
  bool fallbackInitialising_ = false;
  std::set<std::string> loadedPlacements_;
  ConsentStatus consentStatus_ = ConsentStatus::kUnknown;
  bool consentAnswered_ = false;
  bool consentGiven_ = false;
  std::function<void(const AdError*)> consentClosed_;
};

}  // namespace eng::ads
