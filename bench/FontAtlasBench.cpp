// The interface's letters at a start: the asset program's atlas loaded (the file read,
// checked against the font files and unpacked) against the fonts rasterised into it.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <fstream>
#include <sstream>
#include <string>

#include "backend/gl/FontAtlas.h"

namespace {

const std::string kData = KITES_REPO_DIR "/data";

void BM_InterfaceFontsLoaded(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(eng::fontAtlasFile(kData), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ImFontAtlas atlas;
    eng::FontSet set;
    eng::FontPixels pixels;
    std::string why;
    if (!eng::loadFontAtlas(atlas, bytes.str(), kData, eng::kBakedFontScale, set, pixels, why)) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
}
BENCHMARK(BM_InterfaceFontsLoaded)->Unit(benchmark::kMillisecond);

void BM_InterfaceFontsRasterised(benchmark::State& state) {
  for (auto _ : state) {
    ImFontAtlas atlas;
    eng::FontSet set;
    eng::FontPixels pixels;
    std::string why;
    if (!eng::bakeFonts(atlas, kData, eng::kBakedFontScale, set, pixels, why)) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
}
BENCHMARK(BM_InterfaceFontsRasterised)->Unit(benchmark::kMillisecond);

}  // namespace
