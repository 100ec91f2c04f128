#pragma once
// The interface's letters: the shipped fonts rasterised into one ImGui atlas at a canvas
// scale, and that atlas kept as a file. The asset program writes the file for the scale
// a 1280x720 window draws at, so a start loads the letters instead of rasterising them;
// a file made from other fonts, sizes or another ImGui is not used.
#include <cstdint>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace eng {

struct FontSet {
  std::vector<ImFont*> regular, bold;  // by size, smallest first; fonts of the atlas
};

// The atlas's alpha pixels as they go to the texture.
struct FontPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
};

// The scale whose atlas the asset program writes: the reference canvas's own.
constexpr float kBakedFontScale = 1.0f;
// Where that atlas lives under the data folder.
std::string fontAtlasFile(const std::string& dataDir);
// The fonts at `scale` come out at the very pixel sizes of that atlas.
bool sameFontPixels(float scale);

// Clears `atlas` and rasterises the shipped fonts into it at `scale`. Without the font
// files it holds ImGui's built-in font at every size, and `why` says what is missing.
bool bakeFonts(ImFontAtlas& atlas, const std::string& dataDir, float scale, FontSet& set,
               FontPixels& pixels, std::string& why);

// The baked atlas as a file's bytes; false when the fonts could not be read.
bool saveFontAtlas(const std::string& dataDir, float scale, std::string& bytes, std::string& why);

// Clears `atlas` and fills it from a saved file's bytes, when they were made from these
// fonts at this scale by this ImGui; otherwise false with the reason, `atlas` empty.
bool loadFontAtlas(ImFontAtlas& atlas, const std::string& bytes, const std::string& dataDir,
                   float scale, FontSet& set, FontPixels& pixels, std::string& why);
// The same from the file fontAtlasFile names.
bool loadFontAtlasFile(ImFontAtlas& atlas, const std::string& dataDir, float scale, FontSet& set,
                       FontPixels& pixels, std::string& why);

}  // namespace eng
