#pragma once
// What the asset program makes; each writes its files into dir and lists their names.
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kKiteCount = 35;

bool makePictures(const std::string& dir, std::vector<std::string>& made);
bool makeSounds(const std::string& dir, std::vector<std::string>& made);
// The browser page's icons, icon-32.png, icon-192.png and icon-512.png.
bool makeWebIcons(const std::string& dir, std::vector<std::string>& made);
// The interface's font atlas, from the fonts under dataDir/fonts into that folder.
bool makeFontAtlas(const std::string& dataDir, std::vector<std::string>& made);

}  // namespace assetgen
