#pragma once
// The coins of the match just played (SPGameManager::score). They outlive the play
// scene so that the wallet banks them when the menu starts; this is all of the match
// that the wallet needs to see.
#include <cstdint>

namespace kites {
inline int32_t matchScore = 0;
}  // namespace kites
