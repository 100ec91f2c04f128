#pragma once
// The service objects every scene carries: the ad object (kept across loads; a later
// scene's copy removes itself) and the game-service object; on the menu, the buttons of
// the game service's two screens.
namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace kites {

void buildSceneServices(eng::Engine& engine, bool menuScene);
void buildMenuServiceButtons(eng::Engine& engine, eng::GameObject* mainPanel);

}  // namespace kites
