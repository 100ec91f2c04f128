// Draws every picture and synthesises every sound of the game into a data folder:
//   kites_assetgen <data dir>   writes <data dir>/pictures/*.png and <data dir>/sounds/*.wav
// The output is deterministic, so regenerating changes nothing unless this program does.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Assets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data dir>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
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
  std::printf("assetgen: %zu pictures and %zu sounds in %s\n", pictures.size(), sounds.size(),
              argv[1]);
  return ok ? 0 : 1;
}
