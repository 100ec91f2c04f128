/*
 * Looks the AdsController up afresh on each enable; without one, nothing is shown.
 */
#include "services/ShowAds.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "services/AdsController.h"

void ShowAds::onEnable() {
  if (auto* ads = gameObject().engine().findObjectOfType<AdsController>()) ads->ShowInterstitial();
}
