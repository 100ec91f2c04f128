#pragma once
// What a store file holds right now, read from a copy: an open store keeps its file to
// itself, so a test looks through a copy rather than opening it a second time.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/ProgressStore.h"

inline std::unique_ptr<eng::ProgressStore> peekStore(const std::string& path) {
  static std::atomic<int> counter{0};
  namespace fs = std::filesystem;
  fs::path copy = fs::temp_directory_path() / ("kites-peek-" + std::to_string(getpid()) + "-" +
                                               std::to_string(counter++) + ".db");
  std::error_code ec;
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
  auto store = std::make_unique<eng::ProgressStore>();
  store->open(copy.string());
  fs::remove(copy, ec);  // the open store keeps reading it
  return store;
}
