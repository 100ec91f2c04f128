#pragma once
// The player's health bar: its start value, drawn from the range of the selected thread,
// is the time budget of every entanglement; the string drains it and restores it.
#include <cstdint>
#include <utility>

#include "platform/Component.h"
#include "platform/ui/Widgets.h"

namespace eng {
class Slider;
}

class PlayerHealth : public eng::Component {
 public:
  eng::Slider* healthSlider = nullptr;  // the bar; its value is the health the string drains
  int32_t randHealth = 0;               // start health of this match, drawn at start
  // The bar's colour, warning once the health is below lowBelow of the start health.
  eng::Color fullColor = eng::Color::rgb(0x3ad45a);
  eng::Color lowColor = eng::Color::rgb(0xff5a5a);
  float lowBelow = 0.35f;
  // Shown with the low colour, so that low health reads without telling colours apart: a
  // warning sign and a word by the bar.
  eng::GameObject* lowMark = nullptr;

  // Start health range of a thread, lower end included, upper excluded. Threads outside
  // the shop's table get the top range.
  static std::pair<int32_t, int32_t> healthRange(int32_t thread);

  // Refills the bar by 100, wakes the scene's simple flight if it has one, frees the kite
  // and opens the pause menu.
  void TryAgainPress();

  void onStart() override;
  void onUpdate() override;
};
