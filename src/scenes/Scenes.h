#pragma once
// The game's scenes, in build order: 0 = menu, 1 = play.
namespace eng {
class Engine;
}

namespace kites {

inline constexpr int kMenuScene = 0;
inline constexpr int kPlayScene = 1;

// Adds every scene of the game to the engine, in build-index order.
void registerScenes(eng::Engine& engine);

void buildMenuScene(eng::Engine& engine);
void buildPlayScene(eng::Engine& engine);

}  // namespace kites
