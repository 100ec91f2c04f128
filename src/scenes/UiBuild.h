#pragma once
// Small builders for interface objects, so that scene composition reads like a layout.
// Positions and sizes are canvas units (1280x720), relative to the parent widget.
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "scenes/Palette.h"

namespace kites::ui {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

// An empty object under parent (or a root when parent is null), active or not.
GameObject* node(eng::Engine& e, GameObject* parent, const std::string& name, bool active = true);
// A panel: a backdrop grouping widgets; shown and hidden as a whole.
eng::Panel& panel(eng::Engine& e, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                  Color color = palette::kPanel, bool active = true);
eng::Label& label(eng::Engine& e, GameObject* parent, const std::string& name,
                  const std::string& text, Vec2 pos, Vec2 size, float fontSize = 28,
                  eng::Align align = eng::Align::kCenter, Color color = palette::kText);
eng::RichLabel& richLabel(eng::Engine& e, GameObject* parent, const std::string& name,
                          const std::string& text, Vec2 pos, Vec2 size, float fontSize = 28);
eng::Image& image(eng::Engine& e, GameObject* parent, const std::string& name,
                  const eng::Picture& picture, Vec2 pos, Vec2 size);
// A button that calls onClick when clicked.
eng::Button& button(eng::Engine& e, GameObject* parent, const std::string& name,
                    const std::string& caption, Vec2 pos, Vec2 size,
                    std::function<void()> onClick = {}, Color color = palette::kButton);
// A hold button: onHold(true) on press, onHold(false) on release.
eng::Button& holdButton(eng::Engine& e, GameObject* parent, const std::string& name,
                        const std::string& caption, Vec2 pos, Vec2 size,
                        std::function<void(bool)> onHold, Color color = palette::kButtonAlt);
eng::Slider& slider(eng::Engine& e, GameObject* parent, const std::string& name, Vec2 pos,
                    Vec2 size, float minValue, float maxValue, float value);
eng::Dropdown& dropdown(eng::Engine& e, GameObject* parent, const std::string& name, Vec2 pos,
                        Vec2 size, std::vector<std::string> options);
// The back key closes `layer` with `close` while it is the topmost thing shown; with no
// button the key does nothing there (a screen busy with something the player waits for).
void closesOnBack(GameObject* layer, eng::Button* close);
eng::TextField& textField(eng::Engine& e, GameObject* parent, const std::string& name, Vec2 pos,
                          Vec2 size, const std::string& placeholder, size_t maxLength);

}  // namespace kites::ui
