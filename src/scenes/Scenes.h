#pragma once
// The game's scenes, in build order: 0 = menu, 1 = play, 2 and 3 the practice flights.
namespace eng {
class Engine;
}

namespace kites {

inline constexpr int kMenuScene = 0;
inline constexpr int kPlayScene = 1;
inline constexpr int kPracticeScene = 2;  // the kite on its string
inline constexpr int kDodgeScene = 3;     // free flight through opponents' strings

// Adds every scene of the game to the engine, in build-index order.
void registerScenes(eng::Engine& engine);

void buildMenuScene(eng::Engine& engine);
void buildPlayScene(eng::Engine& engine);
void buildPracticeScene(eng::Engine& engine);
void buildDodgeScene(eng::Engine& engine);
// The line that tells the player progress is not being saved, on the scene's canvas.
void addSaveWarning(eng::Engine& engine);

}  // namespace kites
