#include "frontend/WatchControls.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"

namespace {
void shown(eng::Button* b, bool on) {
  if (b && b->gameObject().activeSelf() != on) b->gameObject().setActive(on);
}
}  // namespace

void WatchControls::togglePause() {
  if (click) click->play();
  paused_ = !paused_;
  show();
}

void WatchControls::nextSpeed() {
  if (click) click->play();
  speed_ = speed_ >= 4 ? 1 : speed_ * 2;
  show();
}

void WatchControls::flyAgainst() {
  if (click) click->play();
  if (onFlyAgainst) onFlyAgainst();
}

void WatchControls::back() {
  if (click) click->play();
  if (onBack) onBack();
}

void WatchControls::end() {
  ended_ = true;
  show();
}

void WatchControls::close() { gameObject().setActive(false); }

void WatchControls::show() {
  if (pauseButton)
    pauseButton->caption = paused_ ? eng::Translations::getOr("watch_resume", "PLAY")
                                   : eng::Translations::getOr("watch_pause", "PAUSE");
  if (speedButton)
    speedButton->caption = eng::fillMarks(eng::Translations::getOr("watch_speed", "SPEED x{0}"),
                                          {std::to_string(speed_)});
  shown(pauseButton, !ended_);
  shown(speedButton, !ended_);
  shown(flyAgainstButton, ended_);
}
