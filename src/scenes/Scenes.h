#pragma once
// The game's scenes, in build order: 0 = menu, 1 = play, 2 and 3 the practice flights.
#include "frontend/SceneIds.h"

namespace eng {
class Engine;
}

namespace kites {

// Adds every scene of the game to the engine, in build-index order.
void registerScenes(eng::Engine& engine);

void buildMenuScene(eng::Engine& engine);
void buildPlayScene(eng::Engine& engine);
void buildPracticeScene(eng::Engine& engine);
void buildDodgeScene(eng::Engine& engine);
// The line that tells the player progress is not being saved, on the scene's canvas.
void addSaveWarning(eng::Engine& engine);

}  // namespace kites
