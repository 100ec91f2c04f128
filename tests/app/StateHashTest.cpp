// The state hash names the first frame where two runs of the real game part ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "scenes/Scenes.h"
#include "support/GameRuns.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct HashedRuns {
  TempFolder tmp;
  const fs::path dir;
  explicit HashedRuns(const std::string& name) : tmp(name), dir(tmp.path()) {}

  // The hash lines of a 240-frame run of the menu with the given script.
  std::vector<std::string> hashes(const std::string& script) {
    std::ofstream(dir / "s.txt") << script;
    fs::remove(dir / "p.db");
    LogCapture log;
    std::vector<std::string> args = {"--headless",
                                     "--frames",
                                     "240",
                                     "--store",
                                     (dir / "p.db").string(),
                                     "--script",
                                     (dir / "s.txt").string(),
                                     "--hash-every",
                                     "30"};
    std::string err;
    EXPECT_EQ(gameruns::run(args, err), 0) << err;
    std::vector<std::string> lines;
    for (const auto& l : log.infos)
      if (l.rfind("state hash at frame ", 0) == 0) lines.push_back(l);
    return lines;
  }
};

TEST(StateHash, SameRunSameHashesAndADifferentInputShowsAtItsFrame) {
  HashedRuns run("a");
  const std::string base =
      "1 type Canvas/LoginMenu/Dialog/PlayerInputText Ana\n"
      "2 click Canvas/LoginMenu/Dialog/StartGame\n";
  std::vector<std::string> a = run.hashes(base);
  ASSERT_EQ(a.size(), 8u);  // frames 30, 60, ..., 240
  EXPECT_EQ(run.hashes(base), a);

  // Opening the level list at frame 100 changes nothing before it and everything after.
  std::vector<std::string> b = run.hashes(base + "100 click Canvas/mainMenu/GamePlayPress\n");
  ASSERT_EQ(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    int frame = 30 * static_cast<int>(i + 1);
    if (frame <= 100)
      EXPECT_EQ(a[i], b[i]) << frame;
    else
      EXPECT_NE(a[i], b[i]) << frame;
  }
}

}  // namespace
