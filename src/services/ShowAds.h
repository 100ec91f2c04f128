#pragma once
// Calls the interstitial hook each time its object becomes active.
#include "platform/Component.h"

class ShowAds : public eng::Component {
 public:
  void onEnable() override;
};
