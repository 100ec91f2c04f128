/*
 * Builds the overlay for watching a shared match: a title at the top, a dim panel along the bottom
 * and the buttons on it. One WatchControls component on the root object receives pointers to the
 * title, the bar, the buttons and the click sound, and each button press calls one of its methods.
 * The root is kept across scene loads, so the bar and its controls outlive the scene they were
 * built in.
 */
#include "scenes/WatchBar.h"

#include "frontend/WatchControls.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"

namespace kites {

WatchControls& addWatchBar(eng::Engine& e, const std::string& sharer) {
  eng::GameObject* root = ui::node(e, nullptr, "WatchBar");
  root->setLayer(eng::kOverlayLayer);  // over the match and its cards
  e.keepOnLoad(root);
  auto& controls = root->add<WatchControls>();
  controls.click = &root->add<eng::AudioSource>();
  controls.click->clip = "click";
  // The button handlers copy this pointer, so they do not depend on any local of this function
  // once it has returned.
  WatchControls* c = &controls;
  // Who flew it, under the match's clock.
  controls.title = &ui::label(e, root, "WatchTitle", "", {390, 122}, {500, 40}, 30,
                              eng::Align::kCenter, palette::kGold);
  controls.setSharer(sharer);
  // Along the bottom edge, between the match's corner controls.
  constexpr float y = 612, h = 88;
  // The panel runs from 604 to 708, 8 beyond the buttons on either side, so a button at 8 inside
  // it lands on y = 612.
  auto& bar = ui::panel(e, root, "Bar", {330, y - 8}, {620, h + 16}, palette::kDim);
  eng::GameObject* b = &bar.gameObject();
  controls.bar = b;
  // Pause and speed say their state; WatchControls writes them in the language of the day.
  auto make = [&](const char* name, const char* caption, const char* key, float x, float w,
                  void (WatchControls::*op)(), eng::Color color) {
    auto& button = ui::button(
        e, b, name, caption, {x, 8}, {w, h}, [c, op] { (c->*op)(); }, color);
    button.fontSize = 30;
    if (key) keyed(button, key);
    return &button;
  };
  controls.pauseButton =
      make("WatchPause", "PAUSE", nullptr, 16, 180, &WatchControls::togglePause, palette::kButton);
  controls.speedButton = make("WatchSpeed", "SPEED x1", nullptr, 212, 212,
                              &WatchControls::nextSpeed, palette::kButtonAlt);
  // Takes the same span as pause and speed together: 16 to 424, where pause ends at 196 and speed
  // runs from 212 to 212 + 212 = 424.
  controls.flyAgainstButton = make("WatchFlyAgainst", "FLY AGAINST IT", "watch_fly_against", 16,
                                   408, &WatchControls::flyAgainst, palette::kGreen);
  controls.backButton =
      make("WatchBack", "BACK", "watch_back", 440, 164, &WatchControls::back, palette::kButtonAlt);
  return controls;
}

}  // namespace kites
