#pragma once
// The game's scenes by build index: the menu loads the play scene and reloads itself, and
// the scenes that compose them are registered in this order.
namespace kites {

inline constexpr int kMenuScene = 0;
inline constexpr int kPlayScene = 1;
inline constexpr int kPracticeScene = 2;  // the kite on its string
inline constexpr int kDodgeScene = 3;     // free flight through opponents' strings

}  // namespace kites
