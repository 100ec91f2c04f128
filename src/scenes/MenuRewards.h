#pragma once
// The menu's timed rewards: the gift button and panel, the timed reward button, the
// play-time label and reward panel (with its line on the exit panel), and the quest list.
namespace eng {
class Engine;
class GameObject;
}  // namespace eng

class MainMenu;

namespace kites {

// Call once the menu's main panel and dialogs exist (it adds to both).
void buildMenuRewards(eng::Engine& e, eng::GameObject* canvas, MainMenu* menu);

}  // namespace kites
