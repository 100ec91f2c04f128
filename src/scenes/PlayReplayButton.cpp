#include "scenes/PlayReplayButton.h"

#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"

namespace kites {

void addSaveReplayButton(eng::Engine& e, eng::GameObject* pauseCard, float cardWidth) {
  constexpr float w = 160, h = eng::kFingerUnits, margin = 12;  // clear of the card's title
  auto& b = ui::button(e, pauseCard, "SaveReplay", "Save replay", {cardWidth - w - margin, margin},
                       {w, h}, {}, palette::kButtonAlt);
  b.fontSize = 22;
  keyed(b, "play_save_replay");
  b.onClick.subscribe([&e] { e.saveReplay(); });  // the scene gives it its click
}

void addShareButton(eng::Engine& e, eng::GameObject* card) {
  constexpr float w = 140, h = 60, margin = 12;
  auto& b =
      ui::button(e, card, "Share", "Share", {margin, margin}, {w, h}, {}, palette::kButtonAlt);
  b.fontSize = 22;
  keyed(b, "play_share");
  b.onClick.subscribe([&e] { e.shareReplay(); });  // the scene gives it its click
}

}  // namespace kites
