// The ad object on the real menu scene against our house networks: which network shows
// each reward, that a reward is paid once and only for a video that ran, the slots'
// life, the time scale of the fallback's video, app-open ads, banners and consent.
#include <gtest/gtest.h>

#include <string>

#include "platform/Services.h"
#include "services/AdsController.h"
#include "services/AppOpenAdManager.h"
#include "services/FallbackAdsController.h"
#include "support/MenuFixture.h"

namespace key = kites::prefs::key;
using menutest::MenuFixture;
using Reward = AdsController::Reward;

namespace {

constexpr int kLoaded = 60;  // frames until the start-up loads have answered
constexpr int kVideo = 240;  // frames for a video to run, close itself and reload

struct AdsFixture : MenuFixture {
  eng::PlatformServices& services() { return engine.services(); }
  eng::ads::HouseAds& house() { return engine.services().houseAds(); }
  AdsController& ads() { return *AdsController::Instance; }
  FallbackAdsController& fallback() { return *ads().gameObject().get<FallbackAdsController>(); }
  void set(const std::string& name, const std::string& value) {
    std::string why;
    ASSERT_TRUE(services().applySetting(name, value, why)) << why;
  }
  void launch() {
    store().setInt(key::kLogin, 1);
    start();
    frames(kLoaded);
  }
  int spins() { return store().getInt(key::kSpin); }
  int coins() { return store().getInt(key::kScore); }
  int count(const std::string& line) {
    int n = 0;
    for (const auto* lines : {&log.infos, &log.errors})
      for (const std::string& l : *lines) n += l == line ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST(Ads, TheAdObjectIsThereAtTheFirstMenuFrameAndSurvivesLoads) {
  AdsFixture f;
  f.start();
  ASSERT_TRUE(AdsController::Instance);
  AdsController* first = &f.ads();
  EXPECT_NE(first->gameObject().get<FallbackAdsController>(), nullptr);
  EXPECT_NE(first->gameObject().get<AppOpenAdManager>(), nullptr);
  f.engine.loadSceneNow(kites::kMenuScene);  // the reloaded menu brings its own copy
  f.frames(2);
  auto all = f.engine.findObjectsOfType<AdsController>(true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], first);
}

// Two requests in a row: the primary's rewarded ad first; once it has been shown, the
// next goes to the fallback network, which stops game time while it plays, and a new
// primary load starts. Each pays once.
TEST(Ads, TwoRequestsInARowUseThePrimaryThenTheFallback) {
  AdsFixture f;
  f.launch();
  f.ads().RequestRewardVideo(Reward::kSpin);
  f.frames(kVideo);
  EXPECT_EQ(f.spins(), 1);
  EXPECT_EQ(f.count("Rewarded ad full screen content closed."), 1);
  EXPECT_EQ(f.count("Rewarded ad loaded !!"), 1);

  f.ads().RequestRewardVideo(Reward::kSpin);  // the primary's ad is spent
  f.frames(2);
  ASSERT_NE(f.house().shown(), nullptr);
  EXPECT_EQ(f.house().shown()->kind, eng::ads::ShownAd::Kind::kFallbackVideo);
  EXPECT_EQ(f.engine.timeScale(), 0);
  f.frames(kVideo);
  EXPECT_EQ(f.engine.timeScale(), 1);
  EXPECT_EQ(f.spins(), 2);
  EXPECT_EQ(f.count("Rewarded ad loaded !!"), 2) << "the primary reloaded";
  f.frames(kVideo);
  EXPECT_EQ(f.spins(), 2);
  EXPECT_EQ(f.count("Rewarded Ad Loaded"), 2) << "the fallback reloaded after its show";
}

// The payers are the loaded scene's: a reward that scene cannot pay is dropped with a
// line, and after a reload the new scene's objects pay.
TEST(Ads, TheLoadedSceneDoesThePayingOrTheRewardIsDropped) {
  AdsFixture f;
  f.launch();
  f.ads().RequestRewardVideo(Reward::kDoubleCoins);  // no match in the menu
  f.frames(kVideo);
  EXPECT_EQ(f.count("video reward dropped: nothing in the loaded scenes pays the double coins"), 1);
  EXPECT_EQ(f.coins(), 0);

  f.engine.loadSceneNow(kites::kMenuScene);
  f.frames(kLoaded);
  f.ads().RequestRewardVideo(Reward::kKite, 3);
  f.frames(kVideo);
  EXPECT_EQ(f.store().getInt("Kite3"), 1);
  EXPECT_TRUE(f.shown("Canvas/kitePurchasedMenu"));
}

TEST(Ads, OnlyApiLevelThirtyTurnsTheFallbackOff) {
  for (const char* level : {"29", "30", "31"}) {
    SCOPED_TRACE(std::string("API level ") + level);
    AdsFixture f;
    f.set("api-level", level);
    f.set("primary-ads", "no-fill");
    f.launch();
    bool off = std::string(level) == "30";
    EXPECT_EQ(f.fallback().isFallbackAllowed, !off);
    f.ads().RequestRewardVideo(Reward::kSpin);
    f.frames(kVideo);
    EXPECT_EQ(f.spins(), off ? 0 : 1);
    EXPECT_EQ(f.count("Rewarded Ad Loaded"), off ? 0 : 2);
  }
}

// The flags a skipped or failed video leaves must not pay on a later, different video.
TEST(Ads, ASkippedVideoPaysNothingThenOrLater) {
  for (const char* network : {"primary", "fallback"}) {
    SCOPED_TRACE(network);
    AdsFixture f;
    if (std::string(network) == "fallback") f.set("primary-ads", "no-fill");
    f.set("ad-videos", "wait");
    f.launch();
    f.ads().RequestRewardVideo(Reward::kCoins);
    f.frames(30);
    ASSERT_NE(f.house().shown(), nullptr);
    EXPECT_TRUE(f.house().skip());
    f.frames(10);
    EXPECT_EQ(f.coins(), 0);
    EXPECT_EQ(f.engine.timeScale(), 1);

    if (std::string(network) == "primary") f.ads().CreateAndLoadRewardedAd();
    f.frames(kLoaded);
    f.ads().RequestRewardVideo(Reward::kSpin);
    f.frames(kVideo);
    EXPECT_EQ(f.spins(), 0) << "a video that has run waits for its close";
    EXPECT_FALSE(f.house().skip()) << "too late to skip";
    EXPECT_TRUE(f.house().close());
    f.frames(5);
    EXPECT_EQ(f.spins(), 1);
    EXPECT_EQ(f.coins(), 0) << "the skipped coin video paid nothing";
  }
}

// A fallback video over a paused match or a result panel leaves the game standing still.
TEST(Ads, TheFallbackVideoGivesBackTheTimeScaleItFound) {
  AdsFixture f;
  f.set("primary-ads", "no-fill");
  f.launch();
  f.engine.setTimeScale(0);
  f.ads().RequestRewardVideo(Reward::kCoins);
  f.frames(kVideo);
  EXPECT_EQ(f.coins(), 500);
  EXPECT_EQ(f.engine.timeScale(), 0);
  f.engine.setTimeScale(1);
  f.set("fallback-ads", "open-fail");
  f.frames(kLoaded);
  f.ads().RequestRewardVideo(Reward::kCoins);
  f.frames(5);
  EXPECT_EQ(f.engine.timeScale(), 1);
  EXPECT_EQ(f.coins(), 500);
}

// A failed opening keeps its ad for the next press; neither it nor a later video pays
// the reward the failed one was asked for.
TEST(Ads, AFailedOpeningKeepsTheAd) {
  AdsFixture f;
  f.launch();
  f.set("primary-ads", "open-fail");
  f.set("fallback-ads", "open-fail");  // no video at all: nothing is paid
  auto held = f.ads().rewardedAd;
  auto interstitial = f.ads().rewardedInterstitialAd;
  ASSERT_TRUE(held && interstitial);
  f.ads().RequestRewardVideo(Reward::kDoubleGift);
  f.ads().RequestRewardVideo(Reward::kThread, 2);
  f.frames(5);
  EXPECT_EQ(f.log.errors.size(), 2u);
  EXPECT_EQ(f.ads().rewardedAd, held);
  EXPECT_EQ(f.ads().rewardedInterstitialAd, interstitial);
  EXPECT_EQ(f.count("Loading the rewarded interstitial ad."), 1) << "no new request";

  EXPECT_TRUE(f.shown("Canvas/NoVideoPanel"));
  f.set("primary-ads", "fill");
  f.ads().RequestRewardVideo(Reward::kSpin);  // the same ad opens this time
  f.frames(kVideo);
  EXPECT_EQ(f.spins(), 1);
  EXPECT_EQ(f.store().getInt(key::kGems), 0) << "no double gift";
}

// A press on a video button always answers: the fallback's video when the primary's
// will not open, or a card that says no video is ready.
TEST(Ads, AVideoButtonShowsAVideoOrSaysThereIsNone) {
  struct Case {
    const char* primary;
    const char* fallback;
    int apiLevel;
    Reward reward;
    bool fallbackVideo;  // else the card
  };
  const Case cases[] = {
      {"open-fail", "fill", 33, Reward::kCoins, true},
      {"open-fail", "open-fail", 33, Reward::kCoins, false},
      {"no-fill", "no-fill", 33, Reward::kCoins, false},
      {"no-fill", "fill", 30, Reward::kCoins, false},     // the fallback is off there
      {"open-fail", "fill", 33, Reward::kThread, false},  // the thread has no fallback
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.primary) + " / " + c.fallback + " / API " +
                 std::to_string(c.apiLevel) + (c.reward == Reward::kThread ? " / thread" : ""));
    AdsFixture f;
    f.set("api-level", std::to_string(c.apiLevel));
    f.set("primary-ads", c.primary);
    f.set("fallback-ads", c.fallback);
    f.launch();
    const int32_t coins = f.coins();
    if (c.reward == Reward::kCoins) {
      ASSERT_TRUE(f.click("Canvas/mainMenu/CoinRewardedVideo"));
    } else {
      f.ads().RequestRewardVideo(c.reward, 1);
    }
    f.frames(5);
    const eng::ads::ShownAd* shown = f.house().shown();
    EXPECT_EQ(shown && shown->kind == eng::ads::ShownAd::Kind::kFallbackVideo, c.fallbackVideo);
    EXPECT_EQ(f.shown("Canvas/NoVideoPanel"), !c.fallbackVideo);
    f.frames(kVideo);
    if (c.fallbackVideo) {
      EXPECT_GT(f.coins(), coins) << "the fallback's video pays";
    } else {
      EXPECT_EQ(f.coins(), coins);
      ASSERT_TRUE(f.click("Canvas/NoVideoPanel/Dialog/Close"));
      EXPECT_FALSE(f.shown("Canvas/NoVideoPanel"));
    }
  }
}

TEST(Ads, TheThreadVideoWithAnEmptySlotOnlyLoads) {
  AdsFixture f;
  f.set("primary-ads", "no-fill");
  f.launch();
  ASSERT_FALSE(f.ads().rewardedInterstitialAd);
  f.set("primary-ads", "fill");
  f.ads().RequestRewardVideo(Reward::kThread, 2);
  EXPECT_EQ(f.ads().threadNumber, 2);
  f.frames(2);
  EXPECT_EQ(f.house().shown(), nullptr);
  f.frames(kLoaded);
  EXPECT_TRUE(f.ads().rewardedInterstitialAd);
  EXPECT_EQ(f.count("Loading the rewarded interstitial ad."), 2);
}

TEST(Ads, AppOpenAdOnEachReturnButNeverOverAnotherAd) {
  AdsFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  f.engine.notifyAppPause(true);  // back before the first load has answered
  f.engine.notifyAppPause(false);
  f.frames(2);
  EXPECT_EQ(f.count("App State is Background"), 1);
  EXPECT_EQ(f.count("App open ad is not ready yet."), 1);
  EXPECT_EQ(f.house().shown(), nullptr);

  f.frames(kLoaded);
  for (int i = 0; i < 2; ++i) {
    f.engine.notifyAppPause(true);
    f.engine.notifyAppPause(false);
    f.frames(2);
    ASSERT_NE(f.house().shown(), nullptr);
    EXPECT_EQ(f.house().shown()->kind, eng::ads::ShownAd::Kind::kAppOpen);
    f.frames(kVideo);  // closes itself and the next one loads
  }
  EXPECT_EQ(f.count("Showing app open ad."), 2);
  EXPECT_EQ(f.count("Loading the app open ad."), 3);

  f.ads().RequestRewardVideo(Reward::kSpin);
  f.frames(2);
  f.engine.notifyAppPause(true);
  f.engine.notifyAppPause(false);
  f.frames(2);
  EXPECT_EQ(f.count("Showing app open ad."), 2);
  EXPECT_EQ(f.house().shown()->kind, eng::ads::ShownAd::Kind::kRewarded);
}

TEST(Ads, BannersReplaceTheirOwnSlotOnly) {
  AdsFixture f;
  f.launch();
  f.ads().DestroyRectangleBanner();  // empty: nothing happens
  f.ads().RequestRectangleBanner();
  auto first = f.ads().bannerViewRectangle;
  f.ads().RequestRectangleBanner();
  f.ads().RequestBanner();
  EXPECT_NE(f.ads().bannerViewRectangle, first);
  f.frames(kLoaded);
  auto shown = f.house().banners();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].size, eng::ads::BannerSize::kMediumRectangle);
  EXPECT_EQ(shown[0].position, eng::ads::BannerPosition::kBottomLeft);
  EXPECT_EQ(shown[1].position, eng::ads::BannerPosition::kTop);
  f.ads().DestroyAdaptiveBanner();
  EXPECT_FALSE(f.ads().bannerView);
  EXPECT_EQ(f.house().banners().size(), 1u);
  for (int i = 0; i < 3; ++i) f.ads().ShowInterstitial();
  EXPECT_EQ(f.house().banners().size(), 1u);
  EXPECT_EQ(f.house().shown(), nullptr);
  f.ads().bannerViewRectangle->destroy();  // through the public slot
  f.frames(1);
  EXPECT_FALSE(f.ads().bannerViewRectangle);
  EXPECT_TRUE(f.house().banners().empty());
}

TEST(Ads, TheConsentFormShowsOnlyWhileConsentIsRequired) {
  for (const char* status : {"unknown", "not-required", "obtained", "required"}) {
    SCOPED_TRACE(status);
    AdsFixture f;
    f.set("ad-consent", status);
    f.launch();
    bool required = std::string(status) == "required";
    EXPECT_EQ(f.house().consentFormShown(), required);
    if (!required) continue;
    EXPECT_TRUE(f.house().answerConsent(true));
    f.frames(kLoaded);
    EXPECT_FALSE(f.house().consentFormShown()) << "answered: the next form is not shown";
    EXPECT_EQ(f.house().status(), eng::ads::ConsentStatus::kObtained);
  }
  AdsFixture offline;
  offline.device().reachable = false;
  offline.launch();
  EXPECT_FALSE(offline.house().consentFormShown());
  EXPECT_EQ(offline.count("Consent information could not be updated: code 2: no network"), 1);
}

// The answer is kept with the player's progress: the next launch does not ask again, a
// stored value that is not an answer asks again with an error line.
TEST(Ads, TheConsentAnswerIsKeptForTheNextLaunch) {
  const std::string k = eng::PlatformServices::kConsentKey;
  {
    AdsFixture f;
    f.set("ad-consent", "required");
    f.launch();
    std::string why;
    ASSERT_TRUE(f.services().adAction("decline", why)) << why;
    f.frames(2);
    EXPECT_EQ(f.store().getInt(k, -1), 0);
    EXPECT_FALSE(f.services().adAction("agree", why)) << "no form on screen now";
    EXPECT_EQ(why, "no consent form is on screen");
  }
  struct Case {
    int stored;
    bool asks;
  };
  for (Case c : {Case{0, false}, Case{1, false}, Case{7, true}}) {
    SCOPED_TRACE(c.stored);
    AdsFixture f;
    f.set("ad-consent", "required");
    f.store().setInt(k, c.stored);
    f.launch();
    EXPECT_EQ(f.house().consentFormShown(), c.asks);
    EXPECT_EQ(f.house().consentGiven(), c.stored == 1);
    int errors = f.count("stored HouseAdsConsent is 7, not 0 or 1: the consent form asks again");
    EXPECT_EQ(errors, c.asks ? 1 : 0);
  }
}

// Kite 5 with no rewarded ad: through the rewarded interstitial when one is loaded, else
// through the fallback; either way both primary formats are asked for again.
TEST(Ads, TheKiteVideoFallsToTheInterstitialThenToTheFallback) {
  for (bool interstitial : {true, false}) {
    SCOPED_TRACE(interstitial ? "rewarded interstitial" : "fallback");
    AdsFixture f;
    if (!interstitial) f.set("primary-ads", "no-fill");
    f.launch();
    f.set("primary-ads", "no-fill");
    f.ads().CreateAndLoadRewardedAd();  // the rewarded ad goes, none comes
    f.frames(kLoaded);
    ASSERT_FALSE(f.ads().rewardedAd);
    ASSERT_EQ(static_cast<bool>(f.ads().rewardedInterstitialAd), interstitial);
    int interstitialLoads = f.count("Loading the rewarded interstitial ad.");
    f.set("primary-ads", "fill");

    f.ads().RequestRewardVideo(Reward::kKite, 5);
    EXPECT_EQ(f.ads().kiteNumber, 5);
    f.frames(2);
    ASSERT_NE(f.house().shown(), nullptr);
    EXPECT_EQ(f.house().shown()->kind, interstitial ? eng::ads::ShownAd::Kind::kRewardedInterstitial
                                                    : eng::ads::ShownAd::Kind::kFallbackVideo);
    f.frames(kVideo);
    EXPECT_EQ(f.store().getInt("Kite5"), 1);
    EXPECT_TRUE(f.ads().rewardedAd) << "a rewarded load was started";
    EXPECT_TRUE(f.ads().rewardedInterstitialAd);
    EXPECT_GT(f.count("Loading the rewarded interstitial ad."), interstitialLoads);
  }
}

TEST(Ads, TheThreadVideoPaysOnItsEarnedReward) {
  AdsFixture f;
  f.set("ad-videos", "wait");
  f.launch();
  f.ads().RequestRewardVideo(Reward::kThread, 2);
  f.frames(30);
  EXPECT_TRUE(f.house().skip());
  f.frames(kLoaded);
  EXPECT_EQ(f.store().getInt("Threads2"), 0);
  f.ads().RequestRewardVideo(Reward::kThread, 2);
  f.frames(30);
  EXPECT_TRUE(f.house().complete());
  f.frames(5);
  EXPECT_EQ(f.store().getInt("Threads2"), 1);
}
