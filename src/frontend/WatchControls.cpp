/*
 * Holds the bar's paused, ended and speed state and draws the buttons from it. Handlers that
 * change the state finish in show(), which sets captions and visibility together so that they
 * agree. Flying against and leaving are passed to the callbacks, and an empty callback leaves just
 * the click sound. The end is one way: no method here clears ended_.
 */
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
  // Steps 1, 2, 4 and back to 1. While paused the caption changes at once, but framesPerDraw()
  // stays 0 until play resumes.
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
  // The result panel fills the middle: the offer stands in the band to its right, one
  // button above the other, so the panel's lines stay in sight.
  auto place = [](eng::GameObject* o, eng::Vec2 pos, eng::Vec2 size) {
    if (auto* w = o ? o->get<eng::Widget>() : nullptr) {
      w->pos = pos;
      w->size = size;
    }
  };
  // The sizes fit together: 8 + 224 + 8 fills the bar's 240 across, and 8 + 104 + 8 + 104 + 8 its
  // 232 down.
  place(bar, {1028, 236}, {240, 232});
  if (flyAgainstButton) {
    place(&flyAgainstButton->gameObject(), {8, 8}, {224, 104});
    flyAgainstButton->fontSize = 24;
  }
  if (backButton) place(&backButton->gameObject(), {8, 120}, {224, 104});
  show();
}

void WatchControls::setSharer(const std::string& name) {
  if (title)
    title->text =
        name.empty()
            ? std::string()
            : eng::fillMarks(eng::Translations::getOr("watch_title", "{0}'s match"), {name});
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
