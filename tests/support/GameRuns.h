#pragma once
// The real game run headless from a test, as `kites --headless` runs it: the flags a
// shipped replay was recorded with, the run itself, and the dumps it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "scenes/Scenes.h"
#include "support/MiniJson.h"
#include "support/ReadFile.h"

namespace gameruns {

inline const std::filesystem::path kReplays = std::filesystem::path(KITES_REPO_DIR) / "replays";

// The flags a replay was recorded with, from its first line: "# --seed 7 --scene 1 ...".
inline std::vector<std::string> recordedFlags(const std::filesystem::path& script) {
  std::istringstream in(readFile(script));
  std::string first;
  std::getline(in, first);
  std::istringstream words(first);
  std::string hash, w;
  words >> hash;
  EXPECT_EQ(hash, "#") << script << ": the first line names its flags";
  std::vector<std::string> flags;
  while (words >> w) flags.push_back(w);
  return flags;
}

// The game's exit status; what it wrote to stderr goes to `err`.
inline int run(const std::vector<std::string>& args, std::string& err) {
  std::ostringstream out, errors;
  const int status = kites::app::runApp(args, kites::registerScenes, out, errors);
  err = errors.str();
  return status;
}

// The dump a run wrote to `file`; a failure, and an empty value, when it is missing or
// cannot be read.
inline testjson::Value dump(const std::filesystem::path& file) {
  std::string why;
  auto v = testjson::parse(readFile(file), &why);
  EXPECT_TRUE(v) << file << ": " << why;
  return v ? *v : testjson::Value{};
}

}  // namespace gameruns
