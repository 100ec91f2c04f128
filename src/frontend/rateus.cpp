/*
 * Lights the stars for a rating and offers either the store button or the submit button; both
 * answers go through closePrompt, which records them and hides the panel.
 */
#include "frontend/rateus.h"

#include <algorithm>

#include "frontend/MainMenu.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progress/Prefs.h"

namespace {
void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void rateus::Rating(int nmbr) {
  eng::log::info(std::to_string(nmbr));
  const int last = static_cast<int>(Stars.size()) - 1;
  // With five stars, 9 becomes 4. With none, last is -1 and the lighting loop does not run.
  if (nmbr > last) nmbr = last;
  for (eng::GameObject* star : Stars) show(star, false);
  for (int i = 0; i <= nmbr; ++i) show(Stars[static_cast<size_t>(i)], true);
  // Indices start at 0, so 3 means four stars.
  const bool high = nmbr >= 3 && !storePage.empty();
  show(RateButton, high);
  show(SubmitButton, !high);
}

void rateus::closePrompt() {
  kites::prefs::setInt(kites::prefs::key::kRateUs, 1);
  if (auto* menu = gameObject().engine().findObjectOfType<MainMenu>(true))
    show(menu->RateUsPanel, false);
}

void rateus::SubmitLessRating() {
  closePrompt();
  show(ThankYouPanel, true);
}

void rateus::RateHighRating() {
  closePrompt();
  if (storePage.empty()) {
    eng::log::error("rating: no store page set in this build; nothing opened");
    return;
  }
  gameObject().engine().device().openUrl(storePage);
}
