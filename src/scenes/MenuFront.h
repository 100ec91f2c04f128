#pragma once
// The menu scene's front-end parts, built after the menu's own panels so that they draw
// over them: settings, the music switch, the rating prompt, clearing progress, the
// practice choice, the back key, and the intro when the menu was reloaded for it.
namespace eng {
class Engine;
class GameObject;
}  // namespace eng

class MainMenu;

namespace kites {

void buildMenuFront(eng::Engine& engine, eng::GameObject* canvas, MainMenu& menu);
// The intro over the whole screen; only when stored "menuCutScene" is 1.
void buildMenuIntro(eng::Engine& engine, eng::GameObject* canvas);

}  // namespace kites
