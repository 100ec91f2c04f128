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

// The music switch in the top bar and the main panel's settings and practice buttons:
// built with the main panel, so that every dialog draws over them.
void buildMenuFrontButtons(eng::Engine& engine, eng::GameObject* canvas, MainMenu& menu);
// The panels those buttons open, the rating prompt and the back key: built last.
void buildMenuFront(eng::Engine& engine, eng::GameObject* canvas, MainMenu& menu);
// The intro over the whole screen; only when stored "menuCutScene" is 1.
void buildMenuIntro(eng::Engine& engine, eng::GameObject* canvas);

}  // namespace kites
