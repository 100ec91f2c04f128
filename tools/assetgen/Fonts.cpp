// The interface's font atlas at the reference canvas's scale, rasterised once here so
// that the game loads it rather than rasterising the fonts at every start.
#include <cstdio>
#include <fstream>

#include "Assets.h"
#include "backend/gl/FontAtlas.h"

namespace assetgen {

bool makeFontAtlas(const std::string& dataDir, std::vector<std::string>& made) {
  std::string bytes, why;
  if (!eng::saveFontAtlas(dataDir, eng::kBakedFontScale, bytes, why)) {
    std::fprintf(stderr, "assetgen: no font atlas: %s\n", why.c_str());
    return false;
  }
  const std::string path = eng::fontAtlasFile(dataDir);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  made.push_back(path);
  return true;
}

}  // namespace assetgen
