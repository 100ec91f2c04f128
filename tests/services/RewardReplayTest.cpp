// The shipped reward scripts, each from a fresh store, through the primary network and
// (with the primary out of ads) through the fallback: a watched video pays its reward
// exactly once, a skipped one pays nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/Log.h"
#include "scenes/Scenes.h"
#include "support/MiniJson.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRewards = fs::path(KITES_REPO_DIR) / "replays" / "rewards";

// What one run leaves: the integer keys of the dumped store and the text of its log. The map stays
// empty when the dump cannot be parsed.
struct Played {
  std::map<std::string, double> ints;
  std::string log;
};

class RewardReplay : public ::testing::Test {
 protected:
  void SetUp() override { eng::log::setQuiet(true); }
  void TearDown() override { eng::log::setQuiet(false); }

  // Plays `script` on a fresh store; `skipAt` > 0 adds "ad skip" at that frame with
  // videos waiting for the player.
  Played play(const std::string& script, int frames, bool fallback, int skipAt) {
    // Each call gets its own folder for the store, script copy, dump and log, so no progress
    // carries over between runs.
    TempFolder tmp(script);
    const fs::path dir = tmp.path();
    std::string text;
    {
      // The skip goes in frame order among the script's lines.
      std::istringstream in(readFile(kRewards / script));
      // With no skip wanted this is true from the start, and the script's lines are copied
      // unchanged.
      bool placed = skipAt <= 0;
      for (std::string line; std::getline(in, line);) {
        // Lines that start with a digit begin with a frame number; others pass straight through.
        // For skipAt 140, lines at frame 140 stay ahead of the skip and the first line at 141 or
        // later follows it. The cast keeps isdigit defined for bytes above 0x7F.
        if (!placed && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
            std::stoi(line) > skipAt) {
          text += std::to_string(skipAt) + " ad skip\n";
          placed = true;
        }
        text += line + "\n";
      }
      // No line came after skipAt, so the skip ends the script.
      if (!placed) text += std::to_string(skipAt) + " ad skip\n";
    }
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // runApp starts.
    std::ofstream(dir / script) << text;
    std::vector<std::string> args = {"--headless",
                                     "--frames",
                                     std::to_string(frames),
                                     "--seed",
                                     "7",
                                     "--store",
                                     (dir / "p.db").string(),
                                     "--script",
                                     (dir / script).string(),
                                     "--dump",
                                     (dir / "end.json").string()};
    if (fallback) args.insert(args.end(), {"--primary-ads", "no-fill"});
    if (skipAt > 0) args.insert(args.end(), {"--ad-videos", "wait"});
    std::ostringstream out, err;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(kites::app::runApp(args, kites::registerScenes, out, err), 0) << err.str();
    Played r;
    std::string why;
    auto v = testjson::parse(readFile(dir / "end.json"), &why);
    EXPECT_TRUE(v) << why;
    if (v) {
      const testjson::Value& ints = (*v)["store"]["ints"];
      for (size_t i = 0; i < ints.keys.size(); ++i) r.ints[ints.keys[i]] = ints.values[i].n;
    }
    r.log = readFile(dir / "kites.log");
    return r;
  }
};

}  // namespace

TEST_F(RewardReplay, EveryVideoPaysOnceThroughEachNetworkAndNothingWhenSkipped) {
  const char* kRewarded = "Rewarded ad full screen content closed.";
  const char* kInterstitial = "Rewarded interstitial ad full screen content closed.";
  using Ints = std::map<std::string, double>;
  // Unpaid amounts need not be zero: a skipped free gift video still leaves 1 spin, 1000 and 30,
  // and watching it makes them 2, 2000 and 60.
  const struct {
    const char* script;
    int frames;
    int skipAt;  // a frame while the video plays
    Ints paid, unpaid;
    const char* primaryClose;  // the primary network's format for this video
    bool fallbackPays = true;  // the thread video has no fallback
  } rows[] = {
      {"double_coins.txt", 700, 415, {{"Score", 20}}, {{"Score", 10}}, kRewarded},
      {"gift_video.txt",
       600,
       140,
       {{"Spin", 2}, {"Score", 2000}, {"Gems", 60}},
       {{"Spin", 0}, {"Score", 0}, {"Gems", 0}},
       kRewarded},
      {"coin_video.txt", 600, 140, {{"Score", 500}}, {{"Score", 0}}, kRewarded},
      {"spin_video.txt", 600, 140, {{"Spin", 1}}, {{"Spin", 0}}, kRewarded},
      {"kite_video.txt", 600, 140, {{"Kite5", 1}}, {{"Kite5", 0}}, kRewarded},
      {"free_gift_video.txt",
       600,
       140,
       {{"Spin", 2}, {"Score", 2000}, {"Gems", 60}},
       {{"Spin", 1}, {"Score", 1000}, {"Gems", 30}},
       kRewarded},
      {"playtime_video.txt", 54400, 54160, {{"Score", 1000}}, {{"Score", 0}}, kRewarded},
      {"thread_video.txt", 600, 140, {{"Threads2", 1}}, {{"Threads2", 0}}, kInterstitial, false},
  };
  for (const auto& row : rows)
    for (bool fallback : {false, true})
      for (bool skipped : {false, true}) {
        SCOPED_TRACE(std::string(row.script) +
                     (fallback ? " via the fallback" : " via the primary") +
                     (skipped ? ", skipped" : ", watched"));
        if (fallback && !row.fallbackPays && skipped) continue;  // nothing shows to skip
        Played r = play(row.script, row.frames, fallback, skipped ? row.skipAt : 0);
        // The thread video with the primary out of ads still runs as watched, and must then leave
        // Threads2 at 0.
        bool pays = !skipped && (!fallback || row.fallbackPays);
        // A key absent from the dump counts as 0, so an unpaid run may leave it unwritten.
        for (const auto& [k, want] : pays ? row.paid : row.unpaid)
          EXPECT_EQ(r.ints.count(k) ? r.ints[k] : 0, want) << k;
        // The close line is expected for skipped videos too: it tells which network played, not
        // that a reward was paid.
        bool primaryShowed = r.log.find(row.primaryClose) != std::string::npos;
        EXPECT_EQ(primaryShowed, !fallback);
        // An unpaid store could also mean that no video showed, so the fallback's own message must
        // confirm the skip reached one.
        bool fallbackSkipped =
            r.log.find("Fallback video skipped: no reward.") != std::string::npos;
        EXPECT_EQ(fallbackSkipped, skipped && fallback) << "the skip met the video";
      }
}
