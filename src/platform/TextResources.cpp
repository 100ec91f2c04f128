/*
 * Reads a named text file whole into a string, and finds the data folder by trying the
 * environment, then folders around the executable, then a fallback fixed at build time.
 */
#include "platform/TextResources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace eng {

namespace fs = std::filesystem;

std::optional<std::string> TextResources::load(const std::string& name) const {
  // Names come from game content; refuse anything that would leave the data folder.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
    log::error("text resource name refused: " + name);
    return std::nullopt;
  }
  fs::path p = fs::path(dir_) / (name + ".txt");
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    log::error("text resource not found: " + name + " (" + p.string() + ")");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string TextResources::defaultDataDir() {
  if (const char* env = std::getenv("KITES_DATA"); env && *env) return env;
  // With an error code the lookup reports failure without throwing, and the fallback below
  // applies.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /a/b/c/game this tries /a/b/c/data, /a/b/data and /a/data; a folder counts only if it
    // holds Languages or pictures, so an unrelated data folder is passed over.
    for (fs::path p : {exe.parent_path() / "data", exe.parent_path().parent_path() / "data",
                       exe.parent_path().parent_path().parent_path() / "data"}) {
      if (fs::is_directory(p / "Languages", ec) || fs::is_directory(p / "pictures", ec))
        return p.string();
    }
  }
#ifdef KITES_SOURCE_DATA_DIR
  return KITES_SOURCE_DATA_DIR;
#else
  return "data";
#endif
}

}  // namespace eng
