// Any bytes where the store file should be: the store opens (the bytes moved aside
// untouched when they are not a sound store), and what is saved afterwards reads back
// under the right keys.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "platform/store/ProgressStore.h"

namespace fs = std::filesystem;

namespace {

fs::path folder() {
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("kites-fuzz-store-" + std::to_string(getpid()));
    fs::create_directories(d);
    eng::log::setQuiet(true);
    return d;
  }();
  return dir;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fs::path dir = folder();
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  fs::path file = dir / "p.db";
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary) << bytes;

  {
    eng::ProgressStore s;
    if (!s.open(file.string())) std::abort();  // a regular, writable file always opens
    // Bytes that were moved aside are the original bytes, and the check made no file of
    // its own beside them (the open store's own log and its index aside).
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (name == "p.db" || name == "p.db-wal" || name == "p.db-shm") continue;
      if (name.rfind("p.db.corrupt-", 0) != 0 || readAll(e.path()) != bytes) std::abort();
    }
    s.setInt("Score", 111);
    s.setInt("Gems", 222);
    s.setString("PlayerName", "Ana");
    s.flush();
    if (s.saveFailed()) std::abort();
  }
  eng::ProgressStore again;
  if (!again.open(file.string()) || again.getInt("Score") != 111 || again.getInt("Gems") != 222 ||
      again.getString("PlayerName") != "Ana")
    std::abort();
  return 0;
}
