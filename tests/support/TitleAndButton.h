#pragma once
// The interface that window tests look for in their pictures: a title's letters at the
// top left, a green GO button at the bottom right.
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

inline void addTitleAndButton(eng::Engine& e) {
  eng::GameObject* canvas = e.create("Canvas");
  auto& label = e.create("Title", canvas)->add<eng::Label>();
  label.pos = {20, 20};
  label.size = {400, 60};
  label.fontSize = 44;
  label.text = "KITES TEST";
  label.outline = false;
  auto& button = e.create("Go", canvas)->add<eng::Button>();
  button.pos = {1000, 600};
  button.size = {200, 80};
  button.caption = "GO";
  button.color = eng::Color::rgb(0x20c040);
}
