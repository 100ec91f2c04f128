#pragma once
// Every colour of the game's look, in one place: the interface and the town.
#include <array>

#include "platform/ui/Widgets.h"

namespace kites::palette {

using eng::Color;

// ---- interface ----
inline constexpr Color kPanel = Color::rgb(0x1d2b53, 0.92f);
inline constexpr Color kTopBar = Color::rgb(0x1d2b53, 0.85f);
inline constexpr Color kNavy = Color::rgb(0x1d2b53);
inline constexpr Color kButton = Color::rgb(0xff8c1a);
inline constexpr Color kButtonAlt = Color::rgb(0x2e9bd6);
inline constexpr Color kText = Color::rgb(0xffffff);
inline constexpr Color kGold = Color::rgb(0xffd23f);
inline constexpr Color kGreen = Color::rgb(0x3ad45a);  // go on, health, a win
inline constexpr Color kRed = Color::rgb(0xe23c3c);    // leave, close, a loss
inline constexpr Color kGrey = Color::rgb(0x7a8499);
inline constexpr Color kSky = Color::rgb(0x4fb3e8);  // the menu's backdrop
inline constexpr Color kPurple = Color::rgb(0x8e5bd6);
inline constexpr Color kGlow = Color::rgb(0xffd23f, 0.55f);  // behind a prize
inline constexpr Color kTile = Color::rgb(0x000000, 0.25f);
inline constexpr Color kCard = Color::rgb(0x3a5aa8);       // an owned item, a door
inline constexpr Color kOfferCard = Color::rgb(0xf4f7ff);  // a gem-shop offer
inline constexpr Color kLockShade = Color::rgb(0x101830, 0.62f);
inline constexpr Color kCrashEdge = Color::rgb(0xff3030, 0.55f);  // the kite is in a crash zone
inline constexpr Color kWarnText = Color::rgb(0xff6b5b);          // a warning, the losing side
inline constexpr Color kDim = Color::rgb(0x000000, 0.65f);
inline constexpr Color kClear = Color::rgb(0x000000, 0.0f);

// ---- the town ----
inline constexpr std::array<Color, 10> kHouses = {
    Color::rgb(0xe76f51), Color::rgb(0xf4a261), Color::rgb(0xe9c46a), Color::rgb(0x2a9d8f),
    Color::rgb(0x8ab17d), Color::rgb(0xd62828), Color::rgb(0x4d96ff), Color::rgb(0xffadad),
    Color::rgb(0xc77dff), Color::rgb(0xf1faee)};
inline constexpr Color kStreet = Color::rgb(0x8d99ae);
inline constexpr Color kFlyer = Color::rgb(0x264653);
inline constexpr Color kKnot = Color::rgb(0xf1faee);
inline constexpr Color kWindowGlass = Color::rgb(0x34506e);
inline constexpr Color kReelWood = Color::rgb(0x8b5a2b);
inline constexpr Color kEnemyThread = Color::rgb(0xd62828);
inline constexpr Color kFlagPole = Color::rgb(0xdddddd);
inline constexpr Color kFlagCloth = Color::rgb(0xff7a00);

}  // namespace kites::palette
