/*
 * Keeps one app open ad in a slot and replaces it after use: loading empties the slot, a
 * successful answer fills it and hooks up the ad's events, and both closing and failing to open
 * start the next load. A load that fails is logged and leaves the slot empty.
 */
#include "services/AppOpenAdManager.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"

namespace ads = eng::ads;

void AppOpenAdManager::LoadAppOpenAd() {
  if (appOpenAd) appOpenAd->destroy();
  appOpenAd = nullptr;
  eng::log::info("Loading the app open ad.");
  // Numbers this request. If load 2 starts while load 1 is still out, the answer to 1 finds loads_
  // at 2, so its ad is destroyed instead of replacing the newer one.
  int load = ++loads_;
  eng::Ref<AppOpenAdManager> self(this);
  gameObject().engine().services().ads().load(
      ads::Format::kAppOpen, AD_UNIT_ID, ads::AdRequest{},
      [self, load](std::shared_ptr<ads::FullScreenAd> ad, const ads::AdError* error) {
        AppOpenAdManager* me = self.get();
        if (!me || load != me->loads_) {
          if (ad) ad->destroy();
          return;
        }
        if (error || !ad) {
          eng::log::error("app open ad failed to load an ad with error : " +
                          (error ? error->text() : std::string("no ad")));
          return;
        }
        eng::log::info("App open ad loaded with response : " + ad->responseInfo());
        me->appOpenAd = ad;
        me->RegisterEventHandlers(ad);
      });
}

void AppOpenAdManager::ShowAppOpenAd() {
  if (!appOpenAd || !appOpenAd->canShow()) {
    eng::log::error("App open ad is not ready yet.");
    return;
  }
  eng::log::info("Showing app open ad.");
  appOpenAd->show({});
}

void AppOpenAdManager::RegisterEventHandlers(const std::shared_ptr<ads::FullScreenAd>& ad) {
  eng::Ref<AppOpenAdManager> self(this);
  ad->onPaid = [](int64_t value, const std::string& currency) {
    eng::log::info("App open ad paid " + std::to_string(value) + " " + currency + ".");
  };
  ad->onImpression = [] { eng::log::info("App open ad recorded an impression."); };
  ad->onClicked = [] { eng::log::info("App open ad was clicked."); };
  ad->onOpened = [] { eng::log::info("App open ad full screen content opened."); };
  // The event can outlive the component; self then gives null and no new load starts.
  ad->onClosed = [self] {
    eng::log::info("App open ad full screen content closed.");
    if (AppOpenAdManager* me = self.get()) me->LoadAppOpenAd();
  };
  ad->onFailedToOpen = [self](const ads::AdError& e) {
    eng::log::error("App open ad failed to open full screen content with error : " + e.text());
    if (AppOpenAdManager* me = self.get()) me->LoadAppOpenAd();
  };
}
