#pragma once
// What a store file holds right now, read from a copy: an open store keeps its file to
// itself, so a test looks through a copy rather than opening it a second time. The copy
// takes the write-ahead log beside the file too, which holds the latest commits until
// the store closes.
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
  const std::string log = copy.string() + "-wal";
  fs::remove(log, ec);
  if (fs::exists(path + "-wal")) fs::copy_file(path + "-wal", log, ec);
  auto store = std::make_unique<eng::ProgressStore>();
  store->open(copy.string());
  // The open store keeps reading them.
  for (const std::string& f : {copy.string(), log, copy.string() + "-shm"}) fs::remove(f, ec);
  return store;
}
