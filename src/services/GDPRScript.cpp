/*
 * Runs the consent flow as a chain of callbacks: start-up updates the consent information, an
 * available form is loaded, and it is shown if the status is still required. Closing a form
 * without an error loads the next one, so the chain goes round until consent is no longer required
 * or a step fails.
 */
#include "services/GDPRScript.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"

namespace ads = eng::ads;

void GDPRScript::onStart() {
  ads::ConsentRequest request;
  request.underAgeOfConsent = false;
  if (debugConsent) {
    request.debugGeographyEea = true;
    request.testDeviceIds.push_back(gameObject().engine().services().deviceId());
  }
  eng::Ref<GDPRScript> self(this);
  ads::ConsentService& consent = gameObject().engine().services().ads().consent();
  consent.update(request, [self, &consent](const ads::AdError* error) {
    if (error) {
      eng::log::error("Consent information could not be updated: " + error->text());
      return;
    }
    if (GDPRScript* me = self.get(); me && consent.isFormAvailable()) me->loadForm();
  });
}

void GDPRScript::loadForm() {
  eng::Ref<GDPRScript> self(this);
  ads::ConsentService& consent = gameObject().engine().services().ads().consent();
  consent.loadForm(
      [self, &consent](std::shared_ptr<ads::ConsentForm> form, const ads::AdError* error) {
        GDPRScript* me = self.get();
        if (error || !form) {
          eng::log::error("Consent form could not be loaded: " +
                          (error ? error->text() : std::string("no form")));
          return;
        }
        if (!me) return;
        me->_consentForm = form;
        // This ends the round: when the status has changed, the form loaded after the last closing
        // is kept in _consentForm but not shown.
        if (consent.status() != ads::ConsentStatus::kRequired) return;
        form->show([self](const ads::AdError* closeError) {
          if (closeError) {
            eng::log::error("Consent form closed with an error: " + closeError->text());
            return;
          }
          if (GDPRScript* again = self.get()) again->loadForm();
        });
      });
}
