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
// The card that tells the player no video could be had for a reward button, over the
// canvas's panels made so far; the ad object shows it while `canvas` lives. Returns it.
eng::GameObject* buildNoVideoCard(eng::Engine& engine, eng::GameObject* canvas);

}  // namespace kites
