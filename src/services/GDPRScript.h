#pragma once
// Asks the ad network's consent service, at the first frame, whether the player must be
// asked for consent, and shows its form until the player has answered.
#include <memory>

#include "platform/Component.h"
#include "platform/ads/AdNetwork.h"

class GDPRScript : public eng::Component {
 public:
  std::shared_ptr<eng::ads::ConsentForm> _consentForm;
  // Test builds only: ask as a device in the European Economic Area, as a test device.
  bool debugConsent = false;

  void onStart() override;

 private:
  void loadForm();
};
