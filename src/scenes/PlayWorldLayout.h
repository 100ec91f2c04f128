#pragma once
// Where the play scene's world puts things, for the steps that build around it (the
// string's start points, crash zones, camera followers) and for benchmarks.
#include "platform/Math.h"

namespace eng {
class Engine;
}

namespace kites {

struct PlaySceneParts;

namespace world {

// The player's string leaves the flyer's hands here, on the rooftop of the middle house.
inline const eng::Vec3 kPlayerAnchor{0, 11, 0};
inline constexpr float kPlayerRoofY = 10;  // the roof under the anchor
// Where the kite starts: kStartLength of planar string at kStartAngle degrees from +x.
// Low on the right, so that holding FLY (which turns the kite anticlockwise round the
// anchor) first climbs for a few seconds, then crosses over the top.
inline constexpr float kStartLength = 12;
inline constexpr float kStartAngle = 25;
inline constexpr float kMinRope = 9;   // shortest planar string
inline constexpr float kMaxRope = 30;  // longest planar string
// The walls around the reachable sky: inner faces at these values. The top one is at the
// edge of the kite's reach overhead (and of the main view); the others stand clear of
// the opponents' strings, which belong to their kites' bodies.
inline constexpr float kWallLeftX = -40;
inline constexpr float kWallRightX = 40;
inline constexpr float kWallTopY = 44;
inline constexpr float kWallFrontZ = -16;
inline constexpr float kWallBackZ = 30;  // with the four opponents of the match
// Rooftops lie between these heights; a kite below kRoofTopMaxY is among the houses.
inline constexpr float kRoofTopMinY = 6;
inline constexpr float kRoofTopMaxY = 11;

// Physics layers. Opponents fight only the player, and crash zones only ever count for the
// player's kite: an opponent's kite and string test neither another opponent's nor a zone.
// The fight is string against string: an opponent's string brushing the player's kite
// itself must not shove it out of its flight.
inline constexpr int kOpponentLayer = 8;
inline constexpr int kCrashLayer = 9;
inline constexpr int kPlayerKiteLayer = 10;

struct WorldOptions {
  int opponents = 4;  // the match flies 4; benchmarks fly more, each on its own rooftop
};

// The play scene's world with a given number of opponents.
void buildPlayWorld(eng::Engine& engine, PlaySceneParts& parts, const WorldOptions& options);

}  // namespace world
}  // namespace kites
