#pragma once
// A folder of a test's own under the system's temporary folder, removed with all it holds
// when the test ends. Its name carries the test's name, the process and a random part,
// and it is made only where nothing stands yet, so tests running side by side (ctest -j,
// or under node, where every process has the same id) never share one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class TempFolder {
 public:
  // `what` tells two folders of one test apart in their names.
  explicit TempFolder(const std::string& what = "") {
    namespace fs = std::filesystem;
    std::string name = "kites";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string("-") + info->test_suite_name() + "." + info->name();
    if (!what.empty()) name += "-" + what;
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
    name += "-" + std::to_string(::getpid()) + "-";
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      fs::path p = base / (name + std::to_string(random() % 1000000000u));
      if (fs::create_directory(p, ec)) path_ = p;
    }
    if (path_.empty()) ADD_FAILURE() << "no temporary folder could be made under " << base;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};
