#pragma once
// A fingerprint of the running game: every loaded object's path, active flag and world
// pose (exact float bits) and every stored value. Two runs that log the same hashes at
// the same frames are the same run; the first frame whose hashes differ is where a
// replay diverged.
#include <cstdint>
#include <string>

namespace eng {
class Engine;
}

namespace kites::app {

uint64_t stateHash(eng::Engine& engine);

// The same without the screens only a window has (house ads, the game service's screens,
// the watch bar: trees on the overlay layer), so that a code made in a window checks out
// headless.
uint64_t matchHash(eng::Engine& engine);

// The result code of the match on screen: its player's points, '-', and the top 32 bits
// of matchHash in hex ("12-0a1b2c3d"). Empty when no match is loaded.
std::string resultCode(eng::Engine& engine);

// "state hash at frame 120: 0123456789abcdef" (the frame count run so far).
std::string stateHashLine(eng::Engine& engine, int64_t framesRun);

}  // namespace kites::app
