// The font sizes and letters the interface bakes (kFontSizes); rasterising them
// (bakeFonts); the atlas file: its fingerprint of what made it, writing and reading it
// (saveFontAtlas, loadFontAtlas).
#include "backend/gl/FontAtlas.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace {

// Canvas sizes the fonts are baked at (times the canvas scale); text in between is
// drawn from the next larger one. Plain letters show only in fields, drop-downs, names
// and notices, so only their sizes are baked; every glyph costs start-up time.
struct FontSize {
  float size;
  bool regular, bold;
};
const FontSize kFontSizes[] = {
    {16, false, true}, {22, false, true}, {30, true, true}, {42, true, true}, {58, false, true}};
// Latin with its accents, Cyrillic and a few signs, for anything a player may type. The
// largest size shows titles and captions from the language files only.
const ImWchar kAllGlyphs[] = {0x0020, 0x017F, 0x0400, 0x045F, 0x2013, 0x2026,
                              0x20AC, 0x20AC, 0x2605, 0x2606, 0};
const ImWchar kCaptionGlyphs[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC,
                                  0x20AC, 0x2605, 0x2606, 0};
// Shipped in the data folder, beside the pictures, so every platform draws the same letters.
const char* kRegularFont = "fonts/DejaVuSans.ttf";
const char* kBoldFont = "fonts/DejaVuSans-Bold.ttf";
const ImFontAtlasFlags kAtlasFlags =
    ImFontAtlasFlags_NoBakedLines | ImFontAtlasFlags_NoMouseCursors;

const char kMagic[8] = {'K', 'I', 'T', 'E', 'F', 'O', 'N', 'T'};
const uint32_t kFormat = 1;  // this file's layout; a change makes old files unused

const ImWchar* glyphsOf(const FontSize& fs) {
  return &fs == &kFontSizes[std::size(kFontSizes) - 1] ? kCaptionGlyphs : kAllGlyphs;
}
float pixelsOf(const FontSize& fs, float scale) {
  return std::max(8.0f, std::round(fs.size * scale));
}
// Large letters need no sub-pixel steps.
int oversampleOf(float px) { return px < 30 ? 2 : 1; }

std::vector<char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<char> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
  return bytes;
}

// A fingerprint, not a guard against tampering: eight bytes at a time, so that the font
// files cost a fraction of a millisecond.
uint64_t hashBytes(const void* data, size_t n, uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(data);
  auto mix = [&h](uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
  };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    std::memcpy(&v, p + i, 8);
    mix(v);
  }
  uint64_t tail = n;
  for (; i < n; ++i) tail = tail << 8 | p[i];
  mix(tail);
  return h;
}

// Everything besides the font files that decides the atlas's pixels.
uint64_t recipeHash(float scale) {
  uint64_t h = hashBytes(&kFormat, sizeof kFormat, 1);
  const uint32_t fixed[] = {IMGUI_VERSION_NUM, static_cast<uint32_t>(sizeof(ImWchar)),
                            static_cast<uint32_t>(kAtlasFlags)};
  h = hashBytes(fixed, sizeof fixed, h);
  for (const FontSize& fs : kFontSizes) {
    const float px = pixelsOf(fs, scale);
    const int32_t fields[] = {static_cast<int32_t>(px), oversampleOf(px), fs.regular, fs.bold};
    h = hashBytes(fields, sizeof fields, h);
    const ImWchar* g = glyphsOf(fs);
    size_t n = 0;
    while (g[n]) ++n;
    h = hashBytes(g, n * sizeof(ImWchar), h);
  }
  return h;
}

bool fontFiles(const std::string& dataDir, std::vector<char>& regular, std::vector<char>& bold) {
  const std::filesystem::path data(dataDir);
  regular = readFile((data / kRegularFont).string());
  bold = readFile((data / kBoldFont).string());
  return !regular.empty() && !bold.empty();
}

uint64_t fontsHash(const std::vector<char>& regular, const std::vector<char>& bold) {
  return hashBytes(bold.data(), bold.size(), hashBytes(regular.data(), regular.size(), 7));
}

// Byte order is the machine's: every build of the game runs little-endian.
struct Writer {
  std::string out;
  template <class T>
  void put(const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
};
struct Reader {
  const std::string& in;
  size_t at = 0;
  bool ok = true;
  template <class T>
  T get() {
    T v{};
    if (!ok || in.size() - at < sizeof v) {
      ok = false;
      return v;
    }
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return v;
  }
};

// Glyphs are mostly empty space and solid strokes: a run of up to 64 zeros is the byte
// 0x80 + length - 1, of up to 64 full-coverage bytes 0xC0 + length - 1; anything else
// is a count byte (length - 1, up to 128) and the bytes themselves.
void packAlpha(const std::vector<uint8_t>& alpha, std::string& out) {
  size_t i = 0;
  const size_t n = alpha.size();
  while (i < n) {
    const uint8_t v = alpha[i];
    if (v == 0 || v == 0xff) {
      size_t run = 1;
      while (i + run < n && run < 64 && alpha[i + run] == v) ++run;
      out.push_back(static_cast<char>((v == 0 ? 0x80 : 0xc0) + run - 1));
      i += run;
      continue;
    }
    size_t lit = 1;
    while (i + lit < n && lit < 128 && alpha[i + lit] != 0 && alpha[i + lit] != 0xff) ++lit;
    out.push_back(static_cast<char>(lit - 1));
    out.append(reinterpret_cast<const char*>(&alpha[i]), lit);
    i += lit;
  }
}

bool unpackAlpha(const std::string& in, size_t at, std::vector<uint8_t>& alpha) {
  size_t o = 0;
  const size_t n = alpha.size();
  while (at < in.size()) {
    const auto c = static_cast<unsigned char>(in[at++]);
    if (c >= 0x80) {
      const size_t run = (c & 0x3fu) + 1;
      if (n - o < run) return false;
      std::fill_n(alpha.begin() + static_cast<std::ptrdiff_t>(o), run,
                  static_cast<uint8_t>(c >= 0xc0 ? 0xff : 0));
      o += run;
    } else {
      const size_t lit = c + 1u;
      if (n - o < lit || in.size() - at < lit) return false;
      std::memcpy(&alpha[o], in.data() + at, lit);
      o += lit;
      at += lit;
    }
  }
  return o == n;
}

}  // namespace

std::string fontAtlasFile(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "fonts" / "interface-1x.atlas").string();
}

bool sameFontPixels(float scale) {
  for (const FontSize& fs : kFontSizes)
    if (pixelsOf(fs, scale) != pixelsOf(fs, kBakedFontScale)) return false;
  return true;
}

bool bakeFonts(ImFontAtlas& atlas, const std::string& dataDir, float scale, FontSet& set,
               FontPixels& pixels, std::string& why) {
  atlas.Clear();
  // Thin outlines as triangles rather than from baked atlas lines: they then share the
  // fills' untextured draw calls.
  atlas.Flags |= kAtlasFlags;
  set = {};
  // Each file is read once for all its sizes.
  std::vector<char> regularData, boldData;
  const bool haveFiles = fontFiles(dataDir, regularData, boldData);
  if (!haveFiles)
    why = "interface fonts not found under " + (std::filesystem::path(dataDir) / "fonts").string();
  for (const FontSize& fs : kFontSizes) {
    const float px = pixelsOf(fs, scale);
    ImFontConfig cfg;
    cfg.OversampleH = oversampleOf(px);
    cfg.OversampleV = 1;
    cfg.PixelSnapH = false;
    if (haveFiles) {
      cfg.FontDataOwnedByAtlas = false;
      auto add = [&](std::vector<char>& file) {
        return atlas.AddFontFromMemoryTTF(file.data(), static_cast<int>(file.size()), px, &cfg,
                                          glyphsOf(fs));
      };
      if (fs.regular) set.regular.push_back(add(regularData));
      if (fs.bold) set.bold.push_back(add(boldData));
    } else {
      cfg.SizePixels = px;
      ImFont* f = atlas.AddFontDefault(&cfg);
      set.regular.push_back(f);
      set.bold.push_back(f);
    }
  }
  unsigned char* alpha = nullptr;
  atlas.GetTexDataAsAlpha8(&alpha, &pixels.width, &pixels.height);
  pixels.alpha.assign(alpha, alpha + static_cast<size_t>(pixels.width) * pixels.height);
  atlas.ClearTexData();    // the texture's copy is the one drawn from
  atlas.ClearInputData();  // and the font files are read again only for a rebuild
  return haveFiles;
}

bool saveFontAtlas(const std::string& dataDir, float scale, std::string& bytes, std::string& why) {
  ImFontAtlas atlas;
  FontSet set;
  FontPixels pixels;
  if (!bakeFonts(atlas, dataDir, scale, set, pixels, why)) return false;
  std::vector<char> regular, bold;
  fontFiles(dataDir, regular, bold);
  Writer w;
  w.put(static_cast<int32_t>(pixels.width));
  w.put(static_cast<int32_t>(pixels.height));
  w.put(atlas.TexUvScale);
  w.put(atlas.TexUvWhitePixel);
  w.put(atlas.TexUvLines);
  w.put(static_cast<uint32_t>(atlas.Fonts.Size));
  for (const ImFont* f : atlas.Fonts) {
    const bool isBold = std::find(set.bold.begin(), set.bold.end(), f) != set.bold.end();
    w.put(static_cast<uint8_t>(isBold));
    w.put(f->FontSize);
    w.put(f->Ascent);
    w.put(f->Descent);
    w.put(f->Scale);
    w.put(static_cast<uint32_t>(f->FallbackChar));
    w.put(static_cast<uint32_t>(f->EllipsisChar));
    w.put(static_cast<uint32_t>(f->DotChar));
    w.put(static_cast<int32_t>(f->MetricsTotalSurface));
    w.put(static_cast<uint32_t>(f->Glyphs.Size));
    for (const ImFontGlyph& g : f->Glyphs) {
      w.put(static_cast<uint32_t>(g.Codepoint) | static_cast<uint32_t>(g.Visible) << 30 |
            static_cast<uint32_t>(g.Colored) << 31);
      for (float v : {g.AdvanceX, g.X0, g.Y0, g.X1, g.Y1, g.U0, g.V0, g.U1, g.V1}) w.put(v);
    }
  }
  packAlpha(pixels.alpha, w.out);
  Writer head;
  head.out.append(kMagic, sizeof kMagic);
  head.put(kFormat);
  head.put(recipeHash(scale));
  head.put(fontsHash(regular, bold));
  head.put(hashBytes(w.out.data(), w.out.size(), 3));  // what follows, against damage
  bytes = std::move(head.out) + w.out;
  return true;
}

bool loadFontAtlas(ImFontAtlas& atlas, const std::string& bytes, const std::string& dataDir,
                   float scale, FontSet& set, FontPixels& pixels, std::string& why) {
  atlas.Clear();
  set = {};
  auto refuse = [&](const std::string& what) {
    atlas.Clear();
    set = {};
    why = what;
    return false;
  };
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return refuse("not a font atlas");
  Reader r{bytes, sizeof kMagic};
  if (r.get<uint32_t>() != kFormat || !r.ok) return refuse("another format version");
  if (r.get<uint64_t>() != recipeHash(scale))
    return refuse("made for other sizes, letters or another ImGui");
  std::vector<char> regular, bold;
  if (!fontFiles(dataDir, regular, bold)) return refuse("the font files cannot be read");
  if (r.get<uint64_t>() != fontsHash(regular, bold)) return refuse("made from other font files");
  const auto payload = r.get<uint64_t>();
  if (!r.ok || payload != hashBytes(bytes.data() + r.at, bytes.size() - r.at, 3))
    return refuse("damaged");

  atlas.Flags |= kAtlasFlags;
  pixels.width = r.get<int32_t>();
  pixels.height = r.get<int32_t>();
  atlas.TexUvScale = r.get<ImVec2>();
  atlas.TexUvWhitePixel = r.get<ImVec2>();
  for (ImVec4& line : atlas.TexUvLines) line = r.get<ImVec4>();
  const auto fonts = r.get<uint32_t>();
  if (!r.ok || pixels.width <= 0 || pixels.height <= 0 || pixels.width > 16384 ||
      pixels.height > 16384 || fonts == 0 || fonts > 64)
    return refuse("a damaged header");
  for (uint32_t i = 0; i < fonts; ++i) {
    ImFont* f = IM_NEW(ImFont)();
    atlas.Fonts.push_back(f);
    f->ContainerAtlas = &atlas;
    (r.get<uint8_t>() ? set.bold : set.regular).push_back(f);
    f->FontSize = r.get<float>();
    f->Ascent = r.get<float>();
    f->Descent = r.get<float>();
    f->Scale = r.get<float>();
    f->FallbackChar = static_cast<ImWchar>(r.get<uint32_t>());
    f->EllipsisChar = static_cast<ImWchar>(r.get<uint32_t>());
    f->DotChar = static_cast<ImWchar>(r.get<uint32_t>());
    f->MetricsTotalSurface = r.get<int32_t>();
    const auto glyphs = r.get<uint32_t>();
    if (!r.ok || glyphs == 0 || glyphs > 0x10000) return refuse("a damaged glyph table");
    f->Glyphs.resize(static_cast<int>(glyphs));
    for (ImFontGlyph& g : f->Glyphs) {
      const auto code = r.get<uint32_t>();
      g.Codepoint = code & 0x3fffffffu;
      g.Visible = code >> 30 & 1u;
      g.Colored = code >> 31;
      for (float* v : {&g.AdvanceX, &g.X0, &g.Y0, &g.X1, &g.Y1, &g.U0, &g.V0, &g.U1, &g.V1})
        *v = r.get<float>();
      if (g.Codepoint > IM_UNICODE_CODEPOINT_MAX) r.ok = false;
    }
    if (!r.ok) return refuse("a damaged glyph table");
    f->BuildLookupTable();
  }
  // Each byte left unpacks to at most 128 pixels.
  const size_t size = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
  if (size / 128 > bytes.size() - r.at) return refuse("damaged pixels");
  pixels.alpha.assign(size, 0);
  if (!unpackAlpha(bytes, r.at, pixels.alpha)) return refuse("damaged pixels");
  atlas.TexWidth = pixels.width;
  atlas.TexHeight = pixels.height;
  atlas.TexReady = true;
  return true;
}

bool loadFontAtlasFile(ImFontAtlas& atlas, const std::string& dataDir, float scale, FontSet& set,
                       FontPixels& pixels, std::string& why) {
  const std::vector<char> file = readFile(fontAtlasFile(dataDir));
  if (file.empty()) {
    atlas.Clear();
    set = {};
    why = "cannot be read";
    return false;
  }
  return loadFontAtlas(atlas, std::string(file.begin(), file.end()), dataDir, scale, set, pixels,
                       why);
}

}  // namespace eng
