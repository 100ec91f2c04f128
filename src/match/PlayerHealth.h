#pragma once
// The player's health bar: its start value, drawn from the range of the selected thread,
// is the time budget of every entanglement; the string drains it and restores it.
#include <cstdint>
#include <utility>

#include "platform/Component.h"

namespace eng {
class Slider;
}

class PlayerHealth : public eng::Component {
 public:
  eng::Slider* healthSlider = nullptr;  // the bar; its value is the health the string drains
  int32_t randHealth = 0;               // start health of this match, drawn at start

  // Start health range of a thread, lower end included, upper excluded. Threads outside
  // the shop's table get the top range.
  static std::pair<int32_t, int32_t> healthRange(int32_t thread);

  // Refills the bar by 100, frees the kite and opens the pause menu.
  void TryAgainPress();

  void onStart() override;
};
