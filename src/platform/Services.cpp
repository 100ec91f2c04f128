/*
 * Turns named text settings and ad actions into state of the two backends, house_ and
 * gameService_, and drives both from pump(). A setting goes through applySetting(), which picks a
 * parser by name and writes the result straight into a backend or a field here. pump() first
 * reconciles the consent answer with the player's store, then hands both backends the time and the
 * network state. An ad action makes its call on house_ and, when that is refused, a reason is
 * worked out afterwards.
 */
#include "platform/Services.h"

#include <charconv>
#include <optional>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"

namespace eng {

namespace {

// Unknown text returns false and leaves out as it was, so a rejected value keeps the earlier
// script; parseConsent() and parseSignIn() follow the same rule.
bool parseFill(const std::string& v, ads::Fill& out) {
  if (v == "fill")
    out = ads::Fill::kFill;
  else if (v == "no-fill")
    out = ads::Fill::kNoFill;
  else if (v == "load-error")
    out = ads::Fill::kLoadError;
  else if (v == "open-fail")
    out = ads::Fill::kOpenFail;
  else
    return false;
  return true;
}

bool parseConsent(const std::string& v, ads::ConsentStatus& out) {
  if (v == "unknown")
    out = ads::ConsentStatus::kUnknown;
  else if (v == "not-required")
    out = ads::ConsentStatus::kNotRequired;
  else if (v == "required")
    out = ads::ConsentStatus::kRequired;
  else if (v == "obtained")
    out = ads::ConsentStatus::kObtained;
  else
    return false;
  return true;
}

bool parseSignIn(const std::string& v, gameservice::SignIn& out) {
  if (v == "auto")
    out = gameservice::SignIn::kAuto;
  else if (v == "ok")
    out = gameservice::SignIn::kOk;
  else if (v == "fail")
    out = gameservice::SignIn::kFail;
  else
    return false;
  return true;
}

bool parseApiLevel(const std::string& v, int& out) {
  if (v == "unreadable") {
    out = -1;
    return true;
  }
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // The whole text must be a number in range: "34" passes, while "34x" stops at the x before the
  // end and "0" falls below 1.
  return !v.empty() && ec == std::errc() && p == v.data() + v.size() && out >= 1 && out <= 1000;
}

}  // namespace

const std::vector<PlatformServices::Setting>& PlatformServices::settings() {
  static const std::vector<Setting> s = {
      {"primary-ads", "fill|no-fill|load-error|open-fail"},
      {"fallback-ads", "fill|no-fill|load-error|open-fail"},
      {"ad-videos", "auto|wait"},
      {"ad-consent", "unknown|not-required|required|obtained"},
      {"api-level", "1..1000|unreadable"},
      {"sign-in", "auto|ok|fail"},
  };
  return s;
}

bool PlatformServices::isSetting(const std::string& name) {
  for (const Setting& s : settings())
    if (name == s.name) return true;
  return false;
}

bool PlatformServices::checkSetting(const std::string& name, const std::string& value,
                                    std::string& error) {
  // Applying to a throwaway instance tests a value with the same code that later sets it, at the
  // price of one serial number drawn by that instance.
  PlatformServices scratch;
  return scratch.applySetting(name, value, error);
}

bool PlatformServices::applySetting(const std::string& name, const std::string& value,
                                    std::string& error) {
  bool ok = false;
  const char* values = "";
  // The accepted values are looked up only for the error message. A setting added to settings()
  // needs a branch below as well, or it is reported as unknown.
  for (const Setting& s : settings())
    if (name == s.name) values = s.values;
  if (name == "primary-ads") {
    ok = parseFill(value, house_.script.primary);
  } else if (name == "fallback-ads") {
    ok = parseFill(value, house_.script.fallback);
  } else if (name == "ad-videos") {
    ok = value == "auto" || value == "wait";
    if (ok) house_.script.waitForPlayer = value == "wait";
  } else if (name == "ad-consent") {
    ok = parseConsent(value, house_.script.consent);
  } else if (name == "api-level") {
    ok = parseApiLevel(value, apiLevel_);
  } else if (name == "sign-in") {
    ok = parseSignIn(value, gameService_.signIn);
  } else {
    error = "unknown service setting '" + name + "'";
    return false;
  }
  if (!ok) error = "'" + value + "' for " + name + " is not one of " + values;
  return ok;
}

bool PlatformServices::isAdAction(const std::string& action) {
  return action == "complete" || action == "skip" || action == "close" || action == "click" ||
         action == "agree" || action == "decline";
}

bool PlatformServices::adAction(const std::string& action, std::string& why) {
  // The chain evaluates just the branch that matches, so one action makes at most one call on
  // house_; an unknown word gives false.
  bool done = action == "complete"  ? house_.complete()
              : action == "skip"    ? house_.skip()
              : action == "close"   ? house_.close()
              : action == "click"   ? house_.click()
              : action == "agree"   ? house_.answerConsent(true)
              : action == "decline" ? house_.answerConsent(false)
                                    : false;
  if (done) return true;
  if (action == "agree" || action == "decline")
    why = "no consent form is on screen";
  else if (!house_.shown())
    why = "no ad is on screen";
  else
    why = "the ad on screen cannot " + action + " now";
  return false;
}

// The consent answer lives in the player's store, so that the form asks once, not at every
// launch; a progress reset does not take it, as the network still knows it.
void PlatformServices::keepConsent(ProgressStore& store) {
  // The stored answer is read once per instance, ahead of the first house_.pump(); later calls
  // only carry answers the other way, from house_ to the store.
  if (!consentRestored_) {
    consentRestored_ = true;
    if (store.hasKey(kConsentKey)) {
      int32_t v = store.getInt(kConsentKey);
      if (v == 0 || v == 1)
        house_.restoreConsent(v == 1);
      else
        log::error(std::string("stored ") + kConsentKey + " is " + std::to_string(v) +
                   ", not 0 or 1: the consent form asks again");
    }
  }
  std::optional<bool> answer = house_.consentAnswer();
  // This runs at every pump, so the store is written only when the key is missing or holds another
  // value.
  if (answer && (!store.hasKey(kConsentKey) || store.getInt(kConsentKey) != (*answer ? 1 : 0)))
    store.setInt(kConsentKey, *answer ? 1 : 0);
}

uint64_t PlatformServices::nextSerial() {
  static uint64_t n = 0;
  return ++n;
}

void PlatformServices::pump(Engine& engine) {
  // An answer given after this step reaches the store at the next pump.
  keepConsent(engine.store());
  bool online = engine.device().networkReachable();
  house_.pump(engine.realTime(), online);
  gameService_.pump(engine.realTime(), online, engine.device().localClockTicks());
}

void PlatformServices::appStateChanged(bool background) {
  house_.appStateChanged(background ? ads::AppState::kBackground : ads::AppState::kForeground);
}

}  // namespace eng
