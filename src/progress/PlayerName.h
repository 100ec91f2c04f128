#pragma once
// A player's or an opponent's name as the game keeps it, whether typed in the menu or
// read back from the store: a label always shows it whole and on one line.
#include <cstddef>
#include <string>

namespace kites {

// Longest name kept, in code points: fits the name labels of both scenes.
inline constexpr size_t kMaxNameLength = 16;

// Control characters and invalid bytes dropped, blanks trimmed from both ends, cut to
// kMaxNameLength code points. All blank gives "".
std::string cleanName(const std::string& typed);

}  // namespace kites
