// The daily sky: the same match for everyone on a UTC day, and a result code that the
// match's replay, and only it, checks out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ReplayLink.h"
#include "app/ReplayScript.h"
#include "platform/Device.h"
#include "progress/DailySky.h"
#include "support/GameRuns.h"
#include "support/LogCapture.h"
#include "support/MiniJson.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace kites::app;

namespace {

const char* const kClock = "2026-12-24T09:30:00";

struct Played {
  int status = 0;
  std::string err;
  std::vector<std::string> infos;
};

Played run(const std::vector<std::string>& args) {
  LogCapture log;
  Played r;
  r.status = gameruns::run(args, r.err);
  r.infos = log.infos;
  return r;
}

}  // namespace

TEST(DailySky, TheDayIsTheUtcDateAndEachDayHasItsOwnSeed) {
  const struct {
    int y, m, d, h, min;
    int32_t day;
  } rows[] = {{2027, 1, 4, 0, 0, 20270104},
              {2027, 1, 4, 23, 59, 20270104},
              {2024, 2, 29, 12, 0, 20240229},
              {2000, 12, 31, 23, 59, 20001231},
              {1, 1, 1, 0, 0, 10101}};
  for (const auto& r : rows)
    EXPECT_EQ(kites::daily::dayOf(eng::localTicksOf(r.y, r.m, r.d, r.h, r.min, 0)), r.day);
  EXPECT_EQ(kites::daily::dateText(20270104), "2027-01-04");
  EXPECT_EQ(kites::daily::seedOf(20270104), kites::daily::seedOf(20270104));
  EXPECT_NE(kites::daily::seedOf(20270104), kites::daily::seedOf(20270105));
  EXPECT_NE(kites::daily::seedOf(20270104), kites::daily::seedOf(20260104));
}

// Three players open the daily sky: two on the same UTC day in different time zones,
// with different seeds and coins, meet the same opponent and the same flight; the third,
// already on the next day where she lives but not in UTC, has the day before.
TEST(DailySky, PlayersOnOneUtcDayMeetTheSameOpponentAndFlight) {
  TempFolder tmp;
  auto play = [&](const std::string& name, const std::string& clock, int offset,
                  const std::string& extra) {
    std::ofstream(tmp.path() / (name + ".txt"))
        << "@clock " << clock << "\n@utc-offset " << offset << "\n@fresh-store\n"
        << extra << "1 type Canvas/LoginMenu/Dialog/PlayerInputText " << name << "\n"
        << "2 click Canvas/LoginMenu/Dialog/StartGame\n"
        << "10 click Canvas/mainMenu/DailySky\n"
        << "40 press Dheel\n100 release Dheel\n";
    Played r =
        run({"--headless", "--frames", "900", "--script", (tmp.path() / (name + ".txt")).string(),
             "--dump", (tmp.path() / (name + ".json")).string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return gameruns::dump(tmp.path() / (name + ".json"));
  };
  const testjson::Value ana = play("Ana", "2027-01-04T01:30:00", 3600, "@seed 3\n");
  const testjson::Value ben =
      play("Ben", "2027-01-03T20:30:00", -4 * 3600, "@seed 99\n@set Score=500\n");
  const testjson::Value cy = play("Cy", "2027-01-04T01:30:00", 2 * 3600, "@seed 3\n");
  EXPECT_EQ(ana["scene"]["index"].n, 1);
  EXPECT_EQ(ana["store"]["ints"]["DailySkyDay"].n, 20270104);
  EXPECT_EQ(ben["store"]["ints"]["DailySkyDay"].n, 20270104);
  EXPECT_EQ(cy["store"]["ints"]["DailySkyDay"].n, 20270103);
  EXPECT_EQ(ana["store"]["strings"]["OpName"].s, ben["store"]["strings"]["OpName"].s);
  EXPECT_EQ(ana["store"]["ints"]["OpImgNmbr"].n, ben["store"]["ints"]["OpImgNmbr"].n);
  // Every kite, string point and camera stands where the other player's does.
  ASSERT_EQ(ana["objects"].items.size(), ben["objects"].items.size());
  int compared = 0;
  for (size_t i = 0; i < ana["objects"].items.size(); ++i) {
    const testjson::Value& a = ana["objects"][i];
    const testjson::Value& b = ben["objects"][i];
    if (a["path"].s.find("PlayerName") != std::string::npos) continue;  // their own names
    ASSERT_EQ(a["path"].s, b["path"].s);
    EXPECT_EQ(a["position"][0].n, b["position"][0].n) << a["path"].s;
    EXPECT_EQ(a["position"][1].n, b["position"][1].n) << a["path"].s;
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

// A daily's code is worked out when its result panel shows; the replay of the run to that
// frame, as a file or as a link, checks it, and a forged score or hash does not pass.
TEST(DailySky, VerifyAcceptsTheRightCodeAndRefusesAForgedOne) {
  TempFolder tmp;
  const fs::path file = gameruns::kReplays / "timed_match.txt";
  std::vector<std::string> flags = gameruns::recordedFlags(file);
  flags.insert(flags.end(), {"--set", "DailySkyDay=20270104", "--clock", kClock});
  std::vector<std::string> args = flags;
  args.insert(args.end(), {"--headless", "--frames", "7300", "--store",
                           (tmp.path() / "p.db").string(), "--script", file.string()});
  Played first = run(args);
  ASSERT_EQ(first.status, 0) << first.err;
  std::smatch m;
  std::string code, frames;
  const std::regex line("result code ([0-9]+-[0-9a-f]{8}) after ([0-9]+) frames.*");
  for (const std::string& l : first.infos)
    if (std::regex_match(l, m, line)) code = m[1], frames = m[2];
  ASSERT_FALSE(code.empty());
  EXPECT_NE(code.rfind("0-", 0), 0u) << "the match scored: " << code;

  // The match as a link, ending where the code was made.
  AppOptions o;
  std::string why;
  ASSERT_TRUE(parseCommandLine(flags, o, why)) << why;
  ReplayScript s;
  ASSERT_TRUE(parseReplayScript(readFile(file), "t", s, why)) << why;
  s.start.seed = o.seed;
  s.start.scene = o.scene;
  s.start.clock = o.clock;
  s.start.frames = std::stoll(frames);
  for (const StoreSeed& v : o.storeSeeds)
    s.start.store.push_back({v.key, v.isString, v.intValue, v.text});
  const std::string link = replayLink(s);

  const std::string score = code.substr(0, code.find('-')), hash = code.substr(code.find('-'));
  const std::string forgedScore = std::to_string(std::stoi(score) + 1) + hash;
  const std::string forgedHash = score + (hash == "-00000000" ? "-00000001" : "-00000000");
  std::ostringstream out, err;
  EXPECT_EQ(kites::app::runApp({"--headless", "--script", link, "--verify", code},
                               kites::registerScenes, out, err),
            0)
      << err.str();
  EXPECT_EQ(out.str(), "code " + code + " agrees with the replay\n");
  for (const std::string& forged : {forgedScore, forgedHash}) {
    Played r = run({"--headless", "--script", link, "--verify", forged});
    EXPECT_EQ(r.status, 1) << forged;
    EXPECT_NE(r.err.find("--verify: " + forged +
                         " does not agree with the replay, which plays "
                         "to " +
                         code),
              std::string::npos)
        << r.err;
  }
  // Not a code at all, or no replay to check it with: the command line is refused.
  EXPECT_EQ(run({"--headless", "--script", link, "--verify", "12"}).status, 2);
  EXPECT_EQ(run({"--headless", "--frames", "10", "--verify", code}).status, 2);
}
