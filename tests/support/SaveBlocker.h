#pragma once
// Makes every commit to a store file fail while it lives, or until lift(): another
// program's write lock on the file where the store keeps a write-ahead log, a folder
// where its rollback journal would go where it does not (the browser build, whose files
// under node keep no locks).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

class SaveBlocker {
 public:
  explicit SaveBlocker(const std::string& path) : path_(path) {
#ifdef __EMSCRIPTEN__
    std::filesystem::create_directories(path_ + "-journal");
#else
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK ||
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "no write lock on " << path_ << ": " << sqlite3_errmsg(db_);
#endif
  }
  ~SaveBlocker() { lift(); }
  SaveBlocker(const SaveBlocker&) = delete;
  SaveBlocker& operator=(const SaveBlocker&) = delete;

  void lift() {
#ifdef __EMSCRIPTEN__
    std::error_code ec;
    std::filesystem::remove(path_ + "-journal", ec);
#else
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
#endif
  }

 private:
  std::string path_;
  [[maybe_unused]] sqlite3* db_ = nullptr;
};
