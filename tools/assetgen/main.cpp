// Draws every picture and synthesises every sound of the game into a data folder:
//   kites_assetgen <data dir>   writes <data dir>/pictures/*.png and <data dir>/sounds/*.wav,
//                               and (in a build with the window) the interface's font atlas
//                               from <data dir>/fonts
//   kites_assetgen --web-icons <dir>   writes the browser page's icons, <dir>/icon-*.png
// The output is deterministic, so regenerating changes nothing unless this program does.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Assets.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc == 3 && std::string(argv[1]) == "--web-icons") {
    std::vector<std::string> icons;
    std::error_code ec;
    fs::create_directories(argv[2], ec);
    bool ok = !ec && assetgen::makeWebIcons(argv[2], icons);
    std::printf("assetgen: %zu icons in %s\n", icons.size(), argv[2]);
    return ok ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data dir> | --web-icons <dir>\n", argv[0]);
    return 2;
  }
  fs::path data = argv[1];
  std::error_code ec;
  fs::create_directories(data / "pictures", ec);
  fs::create_directories(data / "sounds", ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create folders under %s: %s\n", argv[1],
                 ec.message().c_str());
    return 1;
  }
  std::vector<std::string> pictures, sounds;
  bool ok = assetgen::makePictures((data / "pictures").string(), pictures);
  ok &= assetgen::makeSounds((data / "sounds").string(), sounds);
  std::vector<std::string> fonts;
#ifdef KITES_ASSETGEN_FONTS
  ok &= assetgen::makeFontAtlas(data.string(), fonts);
#endif
  std::printf("assetgen: %zu pictures, %zu sounds and %zu font atlas in %s\n", pictures.size(),
              sounds.size(), fonts.size(), argv[1]);
  return ok ? 0 : 1;
}
