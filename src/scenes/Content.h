#pragma once
// Content tables shared by the scenes: pictures, levels, names, prices. Scene builders
// read these; behaviours get them through their fields.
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
const std::vector<eng::Picture>& emojis();
// Opponent kites to cut on each career level; level 0 asks for one.
const std::vector<int>& levelTargets();
// Simulated opponents' names: 0-13 go with avatars 0-3, 14-59 with the others.
const std::vector<std::string>& opponentNames();

inline constexpr int kLevelCount = 100;

}  // namespace kites::content
