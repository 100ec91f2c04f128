// The "Real fight" mode in the play scene: career level 0 played with the string work
// instead of CUT taps. The lock shows the tension meter where the health bar was, keeps
// Let out and Pull in, and ends in the same cut, counters and result as the tap fight.
// With the mode off the wind and the meter stay hidden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/App.h"
#include "scenes/Scenes.h"
#include "support/GameRuns.h"
#include "support/LogCapture.h"
#include "support/MiniJson.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct RealRun {
  testjson::Value mid, end;
  std::vector<std::string> infos;
};

// The level's flight, with no CUT taps; a dump mid-lock at frame 370 and at the end.
RealRun play(bool realFight) {
  TempFolder tmp(realFight ? "real" : "taps");
  const fs::path dir = tmp.path();
  std::ofstream(dir / "s.txt")
      << "1 type Canvas/LoginMenu/Dialog/PlayerInputText Kiran\n"
         "2 click Canvas/LoginMenu/Dialog/StartGame\n"
         "4 click Canvas/mainMenu/GamePlayPress\n"
         "6 click Canvas/LevelsMenu/LevelWindows/LevelPage0/SelectLevel(0)\n"
         "8 click SkipTurorial\n"
         "67 press MoveCheck\n"
         "150 release MoveCheck\n"
         "150 press Dheel\n"
         "210 release Dheel\n"
         "370 dump mid.json\n";
  LogCapture log;
  std::vector<std::string> args = {"--headless",
                                   "--frames",
                                   "800",
                                   "--seed",
                                   "7",
                                   "--store",
                                   (dir / "p.db").string(),
                                   "--script",
                                   (dir / "s.txt").string(),
                                   "--dump",
                                   (dir / "end.json").string()};
  if (realFight) {
    args.push_back("--set");
    args.push_back("RealFight=1");
  }
  std::string err;
  EXPECT_EQ(gameruns::run(args, err), 0) << err;
  RealRun r;
  r.mid = gameruns::dump(dir / "mid.json");
  r.end = gameruns::dump(dir / "end.json");
  r.infos = log.infos;
  return r;
}

bool active(const testjson::Value& dump, const std::string& path) {
  for (const auto& o : dump["objects"].items)
    if (o["path"].s == path) return o["active"].b;
  ADD_FAILURE() << "no object " << path;
  return false;
}

}  // namespace

TEST(RealFight, TheLockIsWonByTheStringWithTheTapFightsRewards) {
  const RealRun r = play(true);
  EXPECT_TRUE(active(r.mid, "Canvas/TensionMeter")) << "locked at frame 370";
  EXPECT_FALSE(active(r.mid, "Canvas/CutButton"));
  EXPECT_FALSE(active(r.mid, "Canvas/healthSlider"));
  EXPECT_TRUE(active(r.mid, "Canvas/Dheel"));
  EXPECT_TRUE(active(r.mid, "Canvas/Kheench"));
  EXPECT_TRUE(active(r.mid, "Canvas/WindIndicator"));
  EXPECT_TRUE(active(r.mid, "Wind/WindFlag"));

  EXPECT_EQ(r.end["store"]["ints"]["TotalKiteCut"].n, 1);
  EXPECT_EQ(r.end["store"]["ints"]["UnlockedLevel"].n, 1);
  EXPECT_TRUE(active(r.end, "Canvas/PlayResultPanel"));
  EXPECT_FALSE(active(r.end, "Canvas/TensionMeter"));
  bool decided = false;
  for (const auto& l : r.infos)
    decided = decided || l.rfind("real fight: the opponent's string is cut after", 0) == 0;
  EXPECT_TRUE(decided);
}

TEST(RealFight, OffTheWindAndTheMeterStayHidden) {
  const RealRun r = play(false);
  EXPECT_FALSE(active(r.mid, "Canvas/TensionMeter"));
  EXPECT_FALSE(active(r.mid, "Canvas/WindIndicator"));
  EXPECT_FALSE(active(r.mid, "Wind/WindFlag"));
  EXPECT_FALSE(active(r.mid, "Wind/WindCloud0"));
}
