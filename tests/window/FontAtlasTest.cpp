// The interface's font atlas as the asset program saves it and a start loads it: the
// same letters as rasterising the fonts, and never a file made from something else.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backend/gl/FontAtlas.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// KITES_REPO_DIR has to be a string literal, since the compiler joins it to "/data" before the
// string is built.
const std::string kData = KITES_REPO_DIR "/data";

// Binary mode keeps every byte as stored, which the exact comparison with a freshly made atlas
// needs. A file that cannot be opened gives an empty string here, so it shows up later as a
// mismatch or a refused load.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Numbers are compared exactly, with no tolerance, because a loaded font should be the baked one
// and not merely close to it. A failed ASSERT leaves only this function, so the caller goes on to
// its next font.
void expectSameFont(const ImFont& a, const ImFont& b) {
  EXPECT_EQ(a.FontSize, b.FontSize);
  EXPECT_EQ(a.Ascent, b.Ascent);
  EXPECT_EQ(a.Descent, b.Descent);
  EXPECT_EQ(a.FallbackChar, b.FallbackChar);
  EXPECT_EQ(a.EllipsisChar, b.EllipsisChar);
  EXPECT_EQ(a.DotChar, b.DotChar);
  EXPECT_EQ(a.FallbackAdvanceX, b.FallbackAdvanceX);
  // Each font points at a glyph of its own, so the pointers differ even when the fonts agree; the
  // codepoints are compared instead, once neither pointer is null.
  ASSERT_TRUE(a.FallbackGlyph && b.FallbackGlyph);
  EXPECT_EQ(a.FallbackGlyph->Codepoint, b.FallbackGlyph->Codepoint);
  // The loop indexes both lists with one counter, so unequal lengths must stop here.
  ASSERT_EQ(a.Glyphs.Size, b.Glyphs.Size);
  for (int i = 0; i < a.Glyphs.Size; ++i) {
    const ImFontGlyph &x = a.Glyphs[i], &y = b.Glyphs[i];
    SCOPED_TRACE(x.Codepoint);
    EXPECT_EQ(x.Codepoint, y.Codepoint);
    EXPECT_EQ(x.Visible, y.Visible);
    EXPECT_EQ(x.AdvanceX, y.AdvanceX);
    EXPECT_TRUE(x.X0 == y.X0 && x.Y0 == y.Y0 && x.X1 == y.X1 && x.Y1 == y.Y1);
    EXPECT_TRUE(x.U0 == y.U0 && x.V0 == y.V0 && x.U1 == y.U1 && x.V1 == y.V1);
  }
  // What text layout reads: every letter's advance and glyph found the same way.
  ASSERT_EQ(a.IndexAdvanceX.Size, b.IndexAdvanceX.Size);
  // Both tables are indexed by character code. A lookup entry is a position in Glyphs, so equal
  // entries mean the same letter only because the glyph lists were found equal, in order, above.
  ASSERT_EQ(a.IndexLookup.Size, b.IndexLookup.Size);
  for (int c = 0; c < a.IndexAdvanceX.Size; ++c) EXPECT_EQ(a.IndexAdvanceX[c], b.IndexAdvanceX[c]);
  for (int c = 0; c < a.IndexLookup.Size; ++c) EXPECT_EQ(a.IndexLookup[c], b.IndexLookup[c]);
}

}  // namespace

// Byte equality holds only while saving the same fonts at the same scale gives the same bytes each
// time. Comparing inside EXPECT_TRUE keeps a failure from printing two binary files.
TEST(FontAtlas, TheShippedAtlasIsTheOneTheFontsMakeToday) {
  std::string made, why;
  ASSERT_TRUE(saveFontAtlas(kData, kBakedFontScale, made, why)) << why;
  EXPECT_TRUE(made == readBytes(fontAtlasFile(kData)))
      << fontAtlasFile(kData) << " is out of date: build the assets target to write it anew";
}

// Fills one atlas from the font files and the other from the saved bytes, then compares pixels,
// texture coordinates and fonts. The list sizes are asserted first because the loops at the end
// index both sets together.
TEST(FontAtlas, ALoadedAtlasHoldsTheLettersRasterisingGives) {
  ImFontAtlas baked, loaded;
  FontSet bakedSet, loadedSet;
  FontPixels bakedPixels, loadedPixels;
  std::string why;
  ASSERT_TRUE(bakeFonts(baked, kData, kBakedFontScale, bakedSet, bakedPixels, why)) << why;
  ASSERT_TRUE(loadFontAtlas(loaded, readBytes(fontAtlasFile(kData)), kData, kBakedFontScale,
                            loadedSet, loadedPixels, why))
      << why;
  EXPECT_TRUE(loaded.IsBuilt());
  EXPECT_EQ(loadedPixels.width, bakedPixels.width);
  EXPECT_EQ(loadedPixels.height, bakedPixels.height);
  EXPECT_TRUE(loadedPixels.alpha == bakedPixels.alpha);
  EXPECT_EQ(loaded.TexUvWhitePixel.x, baked.TexUvWhitePixel.x);
  EXPECT_EQ(loaded.TexUvWhitePixel.y, baked.TexUvWhitePixel.y);
  EXPECT_EQ(loaded.TexUvScale.x, baked.TexUvScale.x);
  EXPECT_EQ(loaded.TexUvScale.y, baked.TexUvScale.y);
  ASSERT_EQ(loaded.Fonts.Size, baked.Fonts.Size);
  ASSERT_EQ(loadedSet.regular.size(), bakedSet.regular.size());
  ASSERT_EQ(loadedSet.bold.size(), bakedSet.bold.size());
  for (size_t i = 0; i < bakedSet.regular.size(); ++i)
    expectSameFont(*loadedSet.regular[i], *bakedSet.regular[i]);
  for (size_t i = 0; i < bakedSet.bold.size(); ++i)
    expectSameFont(*loadedSet.bold[i], *bakedSet.bold[i]);
}

// For example, a 40-pixel font becomes about 40.03 at 1281/1280 and 39.94 at 719/720, both
// rounding to 40, while a scale of 1.1 makes it 44.
TEST(FontAtlas, AWindowNearTheReferenceSizeUsesTheShippedAtlas) {
  // 1280x720 and sizes a pixel or two off it round every font to the same pixels.
  for (float scale : {1.0f, 1281.0f / 1280.0f, 719.0f / 720.0f}) EXPECT_TRUE(sameFontPixels(scale));
  for (float scale : {1.5f, 0.75f, 1.1f}) EXPECT_FALSE(sameFontPixels(scale));
  // A scale that rounds alike loads the file: its fingerprint is of the pixel sizes.
  ImFontAtlas atlas;
  FontSet set;
  FontPixels pixels;
  std::string why;
  EXPECT_TRUE(loadFontAtlas(atlas, readBytes(fontAtlasFile(kData)), kData, 1281.0f / 1280.0f, set,
                            pixels, why))
      << why;
}

TEST(FontAtlas, AFileThatDoesNotFitIsRefusedAndLeavesNoFonts) {
  const std::string good = readBytes(fontAtlasFile(kData));
  // The cases below cut at byte 40, drop the last 10 bytes and change the middle one, so an empty
  // or tiny file must stop the test first.
  ASSERT_GT(good.size(), 100u);
  TempFolder tmp("font_atlas");
  // Other fonts: the shipped ones with the bold face swapped for the regular one.
  const fs::path other = tmp.path() / "data";
  fs::create_directories(other / "fonts");
  fs::copy_file(kData + "/fonts/DejaVuSans.ttf", other / "fonts" / "DejaVuSans.ttf");
  // Both files exist and are real fonts, so a refusal has to come from what the bold file contains
  // and not from its absence.
  fs::copy_file(kData + "/fonts/DejaVuSans.ttf", other / "fonts" / "DejaVuSans-Bold.ttf");
  struct Case {
    const char* name;
    std::string bytes;
    std::string dataDir;
    float scale;
  };
  std::string flipped = good;
  // Flips a single bit halfway through, leaving the length and the opening bytes as they were.
  flipped[flipped.size() / 2] ^= 0x40;
  // Each case departs in one respect from the bytes, folder and scale that load properly.
  // "KITEFONX" is eight characters in place of the first eight bytes, so that case keeps the
  // file's length.
  const Case cases[] = {
      {"another scale", good, kData, 1.5f},
      {"other font files", good, other.string(), kBakedFontScale},
      {"no font files", good, (tmp.path() / "none").string(), kBakedFontScale},
      {"not an atlas", "KITEFONX" + good.substr(8), kData, kBakedFontScale},
      {"cut short in the header", good.substr(0, 40), kData, kBakedFontScale},
      {"cut short in the pixels", good.substr(0, good.size() - 10), kData, kBakedFontScale},
      {"pixels past the end", good + std::string(1, '\x85'), kData, kBakedFontScale},
      {"empty", "", kData, kBakedFontScale},
      {"a changed byte", flipped, kData, kBakedFontScale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh objects for each case, so that fonts left by one refusal cannot be mistaken for
    // another's.
    ImFontAtlas atlas;
    FontSet set;
    FontPixels pixels;
    std::string why;
    // A refusal must give a reason and leave both the atlas and the set empty: the set holds
    // pointers to fonts, and a caller could otherwise follow one after a failed load.
    EXPECT_FALSE(loadFontAtlas(atlas, c.bytes, c.dataDir, c.scale, set, pixels, why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(atlas.Fonts.Size, 0);
    EXPECT_TRUE(set.regular.empty() && set.bold.empty());
  }
}
