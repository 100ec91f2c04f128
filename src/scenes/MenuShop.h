#pragma once
// The menu's shops and lucky wheel, built into the menu scene: the kite and thread shop
// (under the shop panel), the wheel and the gem shop (panels over the menu, opened from
// the top bar's spin and gem counters and from the shop), and the prize panel.
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"

namespace kites {

// controller: the menu's controller object (MainMenu, SetScore, KiteSelection); the
// wheel joins them there. topBar: the bar with the balances.
void buildMenuShop(eng::Engine& e, eng::GameObject* canvas, eng::GameObject* controller,
                   eng::GameObject* topBar);

namespace menuui {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

using palette::kCard;
using palette::kClear;
using palette::kDim;
using palette::kGreen;
using palette::kGrey;
using palette::kLockShade;
using palette::kOfferCard;
using palette::kRed;

inline eng::Panel& dialogPanel(eng::Engine& e, GameObject* parent, const std::string& name,
                               Vec2 pos, Vec2 size) {
  auto& p = ui::panel(e, parent, name, pos, size);
  p.picture = {"panel"};
  return p;
}

// A dimmed backdrop from `top` down to the canvas's bottom (it also catches stray
// touches) with a box centred in it. Returns the box; *backdrop starts hidden.
inline eng::Panel& modal(eng::Engine& e, GameObject* parent, const std::string& name, Vec2 boxSize,
                         GameObject** backdrop, float top = 0) {
  const float w = eng::kCanvasWidth, h = eng::kCanvasHeight - top;
  auto& dim = ui::panel(e, parent, name, {0, top}, {w, h}, kDim, false);
  dim.fillsScreen = true;
  *backdrop = &dim.gameObject();
  return dialogPanel(e, &dim.gameObject(), "Dialog", {(w - boxSize.x) / 2, (h - boxSize.y) / 2},
                     boxSize);
}

inline eng::Button& bigButton(eng::Engine& e, GameObject* parent, const std::string& name,
                              const std::string& caption, Vec2 pos, Vec2 size,
                              std::function<void()> onClick, Color color = palette::kButton,
                              float fontSize = 34) {
  auto& b = ui::button(e, parent, name, caption, pos, size, std::move(onClick), color);
  b.picture = {"button"};
  b.fontSize = fontSize;
  return b;
}

}  // namespace menuui

}  // namespace kites
