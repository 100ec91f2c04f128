#pragma once
// Builders for the services' own screens: every object they make sits on the overlay
// layer, so that it draws and takes pointers above the loaded scene.
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

namespace eng::overlay {

GameObject* node(Engine& e, GameObject* parent, const std::string& name, bool active = true);
Panel& panel(Engine& e, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
             Color color, bool active = true);
Label& label(Engine& e, GameObject* parent, const std::string& name, const std::string& text,
             Vec2 pos, Vec2 size, float fontSize, Align align = Align::kCenter,
             Color color = Color{});
Image& image(Engine& e, GameObject* parent, const std::string& name, const std::string& picture,
             Vec2 pos, Vec2 size);
Button& button(Engine& e, GameObject* parent, const std::string& name, const std::string& caption,
               Vec2 pos, Vec2 size, Color color, std::function<void()> onClick);

}  // namespace eng::overlay
