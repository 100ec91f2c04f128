#pragma once
// The primary ad network as the game reaches it: rewarded ads, rewarded interstitials,
// app-open ads, banners, app-state notifications and the consent service. Completions
// and notifications always arrive on the main thread between frames, never inside the
// call that caused them, so a handler may freely call back into the network.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng::ads {

struct AdError {
  int code = 0;
  std::string message;
  std::string text() const;  // "code 3: no fill"
};

enum class Format { kRewarded, kRewardedInterstitial, kAppOpen };

struct AdRequest {
  std::vector<std::string> keywords;
};

struct Reward {
  std::string type;
  double amount = 0;
};

// One loaded full-screen ad. The slot that asked for it owns it and destroys it.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual Format format() const = 0;
  virtual const std::string& responseInfo() const = 0;
  // False once the ad has been shown (it stays held but is spent) or destroyed.
  virtual bool canShow() const = 0;
  // `earned` is called once the player has watched enough to be rewarded.
  virtual void show(std::function<void(const Reward&)> earned) = 0;
  virtual void destroy() = 0;

  // Notifications; the holder sets them right after the load.
  std::function<void(int64_t value, const std::string& currency)> onPaid;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onFailedToOpen;
};

// The ad on success, or the error (then the ad is null).
using LoadDone = std::function<void(std::shared_ptr<FullScreenAd>, const AdError*)>;

enum class BannerSize { kBanner, kMediumRectangle };  // 320x50 and 300x250 points
enum class BannerPosition { kTop, kBottomLeft };

// A banner on screen (once loaded). Destroying it takes it off the screen.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual void destroy() = 0;
  virtual bool destroyed() const = 0;
};

enum class AppState { kForeground, kBackground };
const char* appStateName(AppState s);  // "Foreground", "Background"

enum class ConsentStatus { kUnknown, kNotRequired, kRequired, kObtained };

struct ConsentRequest {
  bool underAgeOfConsent = false;
  // Test switches: pretend to be in the European Economic Area, as these devices.
  bool debugGeographyEea = false;
  std::vector<std::string> testDeviceIds;
};

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // `closed` gets null once the player has answered, or the error.
  virtual void show(std::function<void(const AdError*)> closed) = 0;
};

class ConsentService {
 public:
  virtual ~ConsentService() = default;
  virtual void update(const ConsentRequest& request, std::function<void(const AdError*)> done) = 0;
  virtual bool isFormAvailable() const = 0;
  virtual void loadForm(std::function<void(std::shared_ptr<ConsentForm>, const AdError*)> done) = 0;
  virtual ConsentStatus status() const = 0;
};

class PrimaryAdNetwork {
 public:
  virtual ~PrimaryAdNetwork() = default;
  virtual void initialize(std::function<void()> done) = 0;
  virtual void load(Format format, const std::string& unitId, const AdRequest& request,
                    LoadDone done) = 0;
  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                                   BannerPosition position) = 0;
  // App-state notifications; the id unsubscribes.
  virtual int subscribeAppState(std::function<void(AppState)> fn) = 0;
  virtual void unsubscribeAppState(int id) = 0;
  virtual ConsentService& consent() = 0;
};

// The units the network publishes for test builds: they always fill and never pay.
inline constexpr const char* kTestBannerUnit = "house-test/banner";
inline constexpr const char* kTestRewardedInterstitialUnit = "house-test/rewarded-interstitial";

}  // namespace eng::ads
