// Replays as links: every shipped replay, packed into a link and read back, plays to the
// same final state as the file; a changed link is refused; a replay stamped by another
// build or a newer format is refused with a line that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ReplayLink.h"
#include "app/ReplayScript.h"
#include "support/GameRuns.h"
#include "support/LogCapture.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace kites::app;

namespace {

// The gifts read the clock: both runs start from this one.
const char* const kClock = "2026-12-24T09:30:00";

// A shipped replay with the flags of its first line and its length written into its
// start, as a replay saved from the window carries them.
ReplayScript selfContained(const fs::path& file, int64_t frames) {
  AppOptions flags;
  std::string why;
  std::vector<std::string> args = gameruns::recordedFlags(file);
  EXPECT_TRUE(parseCommandLine(args, flags, why)) << why;
  ReplayScript s;
  EXPECT_TRUE(parseReplayScript(readFile(file), file.string(), s, why)) << why;
  s.start.seed = flags.seed;
  EXPECT_TRUE(parseClock(kClock, s.start.clock.emplace()));
  if (flags.scene != 0) s.start.scene = flags.scene;
  s.start.frames = frames;
  s.start.freshStore = true;
  for (const StoreSeed& v : flags.storeSeeds)
    s.start.store.push_back({v.key, v.isString, v.intValue, v.text});
  return s;
}

// The last "state hash at frame" line of a headless run.
std::string finalHash(std::vector<std::string> args, int64_t frames) {
  LogCapture log;
  args.insert(args.end(), {"--headless", "--hash-every", std::to_string(frames)});
  std::string err;
  EXPECT_EQ(gameruns::run(args, err), 0) << err;
  std::string last;
  for (const std::string& l : log.infos)
    if (l.rfind("state hash at frame ", 0) == 0) last = l;
  return last;
}

}  // namespace

TEST(ReplayLink, EveryShippedReplayPlaysFromItsLinkToTheSameFinalState) {
  struct Row {
    const char* file;
    int64_t frames;
  };
  const Row rows[] = {
      {"timed_match.txt", 7260},         {"career_level0.txt", 560},
      {"shop_loop.txt", 1800},           {"language_round_trip.txt", 40},
      {"rewards/coin_video.txt", 600},   {"rewards/double_coins.txt", 700},
      {"rewards/gift_video.txt", 600},   {"rewards/free_gift_video.txt", 600},
      {"rewards/kite_video.txt", 600},   {"rewards/spin_video.txt", 600},
      {"rewards/thread_video.txt", 600}, {"rewards/playtime_video.txt", 54400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    TempFolder tmp;
    // A copy, so the file's own dump lines write beside it and nowhere in the repository.
    const fs::path file = tmp.path() / fs::path(row.file).filename();
    fs::copy_file(gameruns::kReplays / row.file, file);
    std::vector<std::string> fromFile = gameruns::recordedFlags(file);
    fromFile.insert(fromFile.end(),
                    {"--frames", std::to_string(row.frames), "--store",
                     (tmp.path() / "p.db").string(), "--script", file.string(), "--clock", kClock});
    const std::string link = replayLink(selfContained(file, row.frames));
    const std::string address = gameAddress();
    EXPECT_EQ(
        link.rfind(address.empty() ? kReplayLinkPrefix : address + "#" + kReplayLinkPrefix, 0), 0u);
    const std::string want = finalHash(fromFile, row.frames);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(finalHash({"--script", link}, row.frames), want);
    if (std::string(row.file) == "timed_match.txt") {
      EXPECT_LE(link.size() - link.find(kReplayLinkPrefix), 2000u)
          << "a two-minute match fits in a link";
    }
  }
}

TEST(ReplayLink, AChangedOrCutLinkIsRefusedNeverPlayed) {
  const std::string link =
      replayLinkText(selfContained(gameruns::kReplays / "timed_match.txt", 7260));
  ReplayScript s;
  std::string why;
  ASSERT_TRUE(readReplayLink(link, "the link", s, why)) << why;
  EXPECT_EQ(s.start.seed, 11u);
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const size_t prefix = std::string(kReplayLinkPrefix).size();
  for (size_t i = prefix; i < link.size(); ++i) {
    std::string changed = link;
    changed[i] = letters[(letters.find(link[i]) + 1 + i % 60) % letters.size()];
    ASSERT_FALSE(readReplayLink(changed, "the link", s, why)) << "letter " << i;
    EXPECT_EQ(why,
              "the link: the replay link is damaged (changed or cut short somewhere); "
              "ask for the link again");
  }
  for (const std::string& bad :
       {link.substr(0, link.size() - 1), link.substr(0, link.size() / 2), link + "A",
        link.substr(0, 10) + "*" + link.substr(11), std::string(kReplayLinkPrefix)})
    EXPECT_FALSE(readReplayLink(bad, "the link", s, why)) << bad.size();
  EXPECT_FALSE(readReplayLink("R2." + link.substr(prefix), "the link", s, why));
  EXPECT_EQ(why, "the link: not a replay link (it should start with R1.)");
  // Pasted with an address and a line end it reads the same.
  EXPECT_TRUE(readReplayLink("https://a.b/c/#" + link + "\n", "the link", s, why)) << why;
}

TEST(ReplayLink, AReplayOfAnotherBuildOrANewerFormatIsRefusedWithALineNamingIt) {
  ReplayScript s;
  std::string why;
  EXPECT_TRUE(parseReplayScript("@format 1\n@build 0.2\n@seed 3\n", "r.txt", s, why)) << why;
  EXPECT_EQ(s.start.build, "0.2");
  EXPECT_TRUE(parseReplayScript("@seed 3\n0 click A\n", "r.txt", s, why)) << "unstamped";
  EXPECT_FALSE(parseReplayScript("@format 2\n@seed 3\n", "r.txt", s, why));
  EXPECT_EQ(why,
            "r.txt:1: this replay is format 2, newer than this build (0.2) reads (format 1 or "
            "older); play it with the build that saved it");
  // 0.1 took its sines from the C library, which the browser's rounds differently.
  EXPECT_FALSE(parseReplayScript("@format 1\n@build 0.1\n", "r.txt", s, why));
  EXPECT_EQ(why,
            "r.txt:2: this replay was saved by build 0.1, which plays differently from this "
            "build (0.2); play it with build 0.1");
}
