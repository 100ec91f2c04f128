#pragma once
// Content tables shared by the scenes: pictures, levels, names, prices. Scene builders
// read these; behaviours get them through their fields.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Picture.h"

namespace kites::content {

// Avatar pictures, in the order both scenes use (menu and play must agree).
const std::vector<eng::Picture>& avatars();
// Kites the shop sells, index = stored "KiteTexture".
const std::vector<eng::Picture>& kitePictures();
// Thread (string) textures, index = stored "ThreadTexture".
const std::vector<eng::Picture>& threadPictures();
// Coins for each kite, by kite index: kite 1 is a few levels of play away, the last one a
// long goal. Kite 0 is every player's.
const std::vector<int32_t>& kitePrices();
// Gems for each thread, by thread index; thread 0 is every player's.
const std::vector<int32_t>& threadPrices();
const std::vector<eng::Picture>& emojis();
// Opponent kites to cut on each career level; level 0 asks for one.
const std::vector<int>& levelTargets();
// Simulated opponents' names: 0-13 go with avatars 0-3, 14-59 with the others.
const std::vector<std::string>& opponentNames();

inline constexpr int kLevelCount = 100;

}  // namespace kites::content
