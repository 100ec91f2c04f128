// A run played by fingers on the interface, recorded as the window records it, saved as a
// replay and played back headless: the same run to the same dump.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppFiles.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayScript.h"
#include "app/SceneDump.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/ads/HouseAds.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using kites::app::ReplayRecorder;

namespace {

// Failure comes back as text and not as an exception, so a comparison that fails prints the reason
// the file could not be read.
std::string readFile(const fs::path& p) {
  std::string why;
  return kites::app::readWholeFile(p.string(), why).value_or("<unreadable: " + why + ">");
}

// Canvas position plus half the size: a widget at (100, 40) of size (60, 20) gives (130, 50). A
// missing object or one without a widget gives (-1, -1), so the caller can go on after the
// recorded failure.
eng::Vec2 centreOf(eng::Engine& e, const std::string& path) {
  eng::GameObject* o = e.findByPath(path);
  EXPECT_NE(o, nullptr) << path;
  eng::Widget* w = o ? o->get<eng::Widget>() : nullptr;
  return w ? w->canvasPos() + w->size * 0.5f : eng::Vec2{-1, -1};
}

// The recording side drives an engine of its own, and playback goes through runApp with a new one.
// The saved file is all that passes between them, so equal dumps mean the replay held everything
// that mattered.
class RecordedRun : public ::testing::Test {
 protected:
  // Plays career level 0's shipped script the way the window would: clicks and holds
  // land as pointers at the buttons' centres, typing as field edits, and W (Fly's hotkey)
  // goes down and up while a finger holds Fly; back in the menu the app goes to the
  // background and back and the clock jumps an hour.
  // Returns the saved replay's path; `dump` gets the run's last state.
  std::string recordWindowRun(int64_t frames, const fs::path& dump) {
    std::string text, why;
    text = readFile(fs::path(KITES_REPO_DIR) / "replays" / "career_level0.txt");
    kites::app::ReplayScript fingers;
    EXPECT_TRUE(kites::app::parseReplayScript(text, "career_level0.txt", fingers, why)) << why;

    eng::Engine engine;
    kites::registerScenes(engine);
    engine.store().open((dir_ / "own.db").string());
    // Store values, seed and clock are set before rec.begin, because the replay has to open with
    // the state the run started from: @set Score=250 and the unmoved clock, though both change
    // during play.
    engine.store().setInt("Score", 250);  // progress of the player's own
    // Leading, doubled and trailing blanks, a hash and a backslash are what a line-based format
    // could lose. The saved line keeps the blanks and doubles the backslash.
    engine.store().setString("Note", "  two  blanks # and a hash \\ too ");
    engine.random().seed(7);  // the seed the script was made for
    engine.device().setClock(638000000000000000ull);

    ReplayRecorder rec;
    rec.begin(engine, 7, 0, false);
    eng::PointerRouter router;
    // Clicks and holds reach the recorder through the router's own reports, so the test never
    // tells it which button was hit.
    router.observer = [&](eng::RouterAction a, const std::string& path, float value) {
      rec.routerAction(a, path, value);
    };
    engine.replaySaver = [] {};
    engine.loadSceneNow(0);

    int64_t frame = 0;
    size_t next = 0;
    std::map<std::string, int64_t> holds;
    // A key has three listeners: the recorder, the input state that game code polls, and the
    // router, which turns hotkeys into presses. Leaving one out would make the recording differ
    // from the run.
    auto key = [&](const std::string& k, bool down) {
      rec.key(k, down);
      engine.input().setKey(k, down);
      down ? router.keyDown(engine, k) : router.keyUp(engine, k);
    };
    engine.inputPump = [&](eng::Engine& e) {
      // Comes first, since whatever is recorded later in this call is stamped with this frame.
      rec.setFrame(frame);
      // Takes all events due by this frame, in script order, so several on one frame are played
      // together.
      while (next < fingers.events.size() && fingers.events[next].frame <= frame) {
        const kites::app::ReplayEvent& ev = fingers.events[next++];
        switch (ev.verb) {
          case kites::app::ReplayVerb::kClick: {
            // A player taps only what shows; the script's taps on a hidden CUT would
            // land on whatever is under it.
            auto* b = e.findByPath(ev.object)->get<eng::Button>();
            if (!b->visible()) break;
            eng::Vec2 p = centreOf(e, ev.object);
            router.pointerDown(e, eng::PointerRouter::kMouse, p);
            router.pointerUp(e, eng::PointerRouter::kMouse, p);
            break;
          }
          case kites::app::ReplayVerb::kPress:
            // Remembers which pointer holds the object, so the release below lifts the same one.
            // Its number differs from the mouse's, so a click can land during a hold.
            holds[ev.object] = 7;
            router.pointerDown(e, 7, centreOf(e, ev.object));
            break;
          case kites::app::ReplayVerb::kRelease:
            router.pointerUp(e, holds[ev.object], centreOf(e, ev.object));
            break;
          case kites::app::ReplayVerb::kType: {
            auto* f = e.findByPath(ev.object)->get<eng::TextField>();
            // Typing does not pass through the router, so it is reported by hand, before the field
            // changes.
            rec.typed(f->gameObject().path(), ev.text);
            f->setText(ev.text);
            break;
          }
          default:
            ADD_FAILURE() << "the fixture script has a verb this test does not play";
        }
      }
      if (frame == 100) key("w", true);
      if (frame == 130) key("w", false);
      if (frame == 400) {
        rec.appPause(true);
        e.notifyAppPause(true);
      }
      if (frame == 410) {
        rec.appPause(false);
        e.notifyAppPause(false);
        rec.clockMoved(3600);
        // The recorder counts in seconds and the device in ticks of 100 ns: 3600 s times
        // 10,000,000 is 36,000,000,000 ticks. That is too large for 32 bits, hence the ll.
        e.device().moveClock(3600ll * 10000000);
      }
    };
    // The pump sees frames 0 to frames - 1, and `frame` equals `frames` when the loop ends, which
    // is the number given to the dump and the save.
    for (; frame < frames; ++frame) engine.runFrame(eng::Engine::kTickSeconds);
    EXPECT_TRUE(kites::app::writeSceneDump(engine, frames, dump.string(), why)) << why;

    std::string path;
    EXPECT_TRUE(
        rec.save((dir_ / "replays").string(), frames, engine.device().localClockTicks(), path, why))
        << why;
    // The pump holds references to locals that are destroyed before the engine is, so it is
    // detached first.
    engine.inputPump = nullptr;
    return path;
  }

  // Plays a script headless with no other flag than its own; returns the exit status.
  int playHeadless(const std::string& script, const fs::path& dump, std::string& err) {
    // Seed, clock, store values and length are not given as flags; they have to come from the
    // script's own @ lines.
    std::ostringstream out, errs;
    int status = kites::app::runApp({"--headless", "--script", script, "--dump", dump.string()},
                                    kites::registerScenes, out, errs);
    err = errs.str();
    return status;
  }

  TempFolder tmp_;
  const fs::path dir_ = tmp_.path();
};

}  // namespace

// Checks the saved text line by line first, then plays it and compares the dumps byte for byte.
TEST_F(RecordedRun, SavedFromTheWindowItPlaysBackHeadlessToTheSameDump) {
  LogCapture log;
  const int64_t frames = 560;
  std::string replay = recordWindowRun(frames, dir_ / "window.json");
  ASSERT_FALSE(replay.empty());
  const std::string text = readFile(replay);
  for (const char* line :
       {"@seed 7\n", "@clock 638000000000000000\n", "@fresh-store\n", "@set Score=250\n",
        "@set-string Note=  two  blanks # and a hash \\\\ too \n", "@frames 560\n",
        "1 type-exact Canvas/LoginMenu/Dialog/PlayerInputText Kiran\n",
        "2 click Canvas/LoginMenu/Dialog/StartGame\n", "100 key w down\n", "130 key w up\n",
        "400 background\n", "410 foreground\n", "410 clock +3600\n"})
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\n" << text;
  EXPECT_NE(text.find(" press Canvas/"), std::string::npos) << "the hold button's press";
  EXPECT_NE(text.find(" release Canvas/"), std::string::npos);

  std::string err;
  ASSERT_EQ(playHeadless(replay, dir_ / "replayed.json", err), 0) << err;
  const std::string window = readFile(dir_ / "window.json");
  const std::string replayed = readFile(dir_ / "replayed.json");
  // Compared as a plain bool so that a failure prints the offset of the first difference and not
  // two whole dumps.
  EXPECT_TRUE(replayed == window)
      << "first difference at byte "
      << std::mismatch(window.begin(), window.end(), replayed.begin(), replayed.end()).first -
             window.begin();
  // The run got somewhere: the kite was cut and the level won, on top of the stored coins.
  EXPECT_NE(window.find("\"TotalKiteCut\": 1"), std::string::npos) << window;
  // Together with the check above, this rules out two dumps that match only because nothing
  // happened in either run.
  EXPECT_NE(window.find("\"PlayerName\": \"Kiran\""), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "own.db")) << "the player's own store is left as it was";
}

// Both saves use the same folder and the same clock, so a name made from the time alone would
// clash. Recording goes on between them: the second file has the key's release, and the first must
// not gain it.
TEST_F(RecordedRun, ASecondSaveNeverReplacesTheFirst) {
  eng::Engine engine;
  ReplayRecorder rec;
  rec.begin(engine, 1, 0, false);
  rec.setFrame(3);
  rec.key("w", true);
  std::string a, b, why;
  ASSERT_TRUE(rec.save(dir_.string(), 10, 638000000000000000ull, a, why)) << why;
  rec.setFrame(5);
  rec.key("w", false);
  ASSERT_TRUE(rec.save(dir_.string(), 10, 638000000000000000ull, b, why)) << why;
  EXPECT_NE(a, b);
  EXPECT_EQ(readFile(a).find("5 key w up"), std::string::npos) << "the first file is untouched";
  EXPECT_NE(readFile(b).find("5 key w up"), std::string::npos);
  // 638000000000000000 ticks are 63,800,000,000 seconds, or 738,425 whole days after 1 January of
  // year 1, which is 28 September 2022.
  EXPECT_NE(a.find("/replay-20220928-"), std::string::npos) << a;  // named after the local date
}

TEST_F(RecordedRun, ASavedReplayWithABadLineIsRefusedAsAnyScript) {
  LogCapture log;
  eng::Engine engine;
  ReplayRecorder rec;
  rec.begin(engine, 9, 0, false);
  rec.setFrame(2);
  rec.key("w", true);
  std::string path, why;
  ASSERT_TRUE(rec.save(dir_.string(), 30, 638000000000000000ull, path, why)) << why;
  const std::string good = readFile(path);
  struct Case {
    std::string from, to, says;
  };
  // Each case swaps the first occurrence of `from`, which must be present in the good replay, and
  // expects `says` in the message. They cover a bad word, a bad number, a repeated @ line and an @
  // line after an event.
  const Case cases[] = {
      {"2 key w down", "2 key w sideways", "'down' or 'up'"},
      {"@seed 9", "@seed nine", "@seed S"},
      {"@frames 30\n", "@frames 30\n@frames 31\n", "@frames given twice"},
      {"2 key w down", "2 key w down\n@offline", "'@' lines come before the first event"},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    bad.replace(bad.find(c.from), c.from.size(), c.to);
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // playback opens it.
    std::ofstream(dir_ / "bad.txt", std::ios::binary) << bad;
    std::string err;
    EXPECT_EQ(playHeadless((dir_ / "bad.txt").string(), dir_ / "x.json", err), 2) << c.to;
    EXPECT_NE(err.find("bad.txt:"), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir_ / "x.json")) << "nothing ran";
  }
}

// A house video the player skipped in the window: headless there is no overlay to press, so
// the replay holds the skip itself, and a video that has run waits for a close there too.
TEST_F(RecordedRun, AHouseVideoSkippedInTheWindowIsSkippedOnPlayback) {
  LogCapture log;
  const int64_t frames = 400;
  std::string why, path;
  {
    // The block ends the recording engine before playback begins, so the two never run side by
    // side.
    eng::Engine engine;
    kites::registerScenes(engine);
    engine.store().open((dir_ / "own.db").string());
    engine.random().seed(3);
    eng::ads::HouseAds& house = engine.services().houseAds();
    house.script.waitForPlayer = true;  // as in a window

    ReplayRecorder rec;
    rec.begin(engine, 3, 0, false);
    // The setting is recorded as an event, on frame 0 because setFrame has not been called yet.
    // Without it, playback would not know that videos wait for the player.
    rec.service("ad-videos", "wait");
    // The skip reaches the recorder from the ad network itself and becomes the line "120 ad skip".
    house.onPlayerAction = [&rec](const char* a) { rec.adAction(a); };
    eng::PointerRouter router;
    router.observer = [&](eng::RouterAction a, const std::string& p, float v) {
      rec.routerAction(a, p, v);
    };
    engine.loadSceneNow(0);

    int64_t frame = 0;
    auto tap = [&](eng::Engine& e, const std::string& p) {
      eng::Vec2 at = centreOf(e, p);
      router.pointerDown(e, eng::PointerRouter::kMouse, at);
      router.pointerUp(e, eng::PointerRouter::kMouse, at);
    };
    engine.inputPump = [&](eng::Engine& e) {
      rec.setFrame(frame);
      // The steps are spread out: the name on frame 1, the start on 2, the video button on 60 and
      // the skip on 120, when the video must be on screen.
      if (frame == 1) {
        auto* f = e.findByPath("Canvas/LoginMenu/Dialog/PlayerInputText")->get<eng::TextField>();
        rec.typed(f->gameObject().path(), "Kiran");
        f->setText("Kiran");
      }
      if (frame == 2) tap(e, "Canvas/LoginMenu/Dialog/StartGame");
      if (frame == 60) tap(e, "Canvas/mainMenu/CoinRewardedVideo");
      if (frame == 120) {
        // Inside the lambda, a failed ASSERT leaves only the lambda; the run goes on and the test
        // still reports the failure.
        ASSERT_NE(house.shown(), nullptr) << "the coin video is on screen";
        // What the overlay's SKIP does in the window: the press reaches the recorder
        // through the router, the skip through the network.
        rec.routerAction(eng::RouterAction::kPress, "HouseAds/Video/Skip", 0);
        EXPECT_TRUE(house.skip());
      }
    };
    for (; frame < frames; ++frame) engine.runFrame(eng::Engine::kTickSeconds);
    EXPECT_TRUE(kites::app::writeSceneDump(engine, frames, (dir_ / "window.json").string(), why));
    EXPECT_TRUE(
        rec.save((dir_ / "replays").string(), frames, engine.device().localClockTicks(), path, why))
        << why;
    // Both callbacks refer to locals that go before the engine does, so both are cleared here.
    engine.inputPump = nullptr;
    house.onPlayerAction = nullptr;
  }
  const std::string text = readFile(path);
  EXPECT_NE(text.find("\n0 service ad-videos wait\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n120 ad skip\n"), std::string::npos) << text;
  // The press on the overlay's SKIP was reported at frame 120, yet the recorder must leave it out:
  // headless there is no such control to press.
  EXPECT_EQ(text.find("HouseAds/"), std::string::npos) << "no press on a window-only control";

  std::string err;
  ASSERT_EQ(playHeadless(path, dir_ / "replayed.json", err), 0) << err;
  const std::string window = readFile(dir_ / "window.json");
  EXPECT_TRUE(readFile(dir_ / "replayed.json") == window);
  EXPECT_EQ(window.find("\"Score\": 500"), std::string::npos) << "a skipped video pays nothing";
}

// The consent form exists only in the window: the player's answer is recorded as an ad
// event, and the replay ends with the same answer kept in the store.
TEST_F(RecordedRun, AConsentAnswerInTheWindowIsAnsweredOnPlayback) {
  LogCapture log;
  const int64_t frames = 120;
  std::string why, path;
  {
    eng::Engine engine;
    kites::registerScenes(engine);
    engine.store().open((dir_ / "own.db").string());
    engine.random().seed(3);
    // Applying the setting does not tell the recorder, so rec.service repeats it below. Playback
    // needs it to expect an answer at all.
    ASSERT_TRUE(engine.services().applySetting("ad-consent", "required", why)) << why;
    eng::ads::HouseAds& house = engine.services().houseAds();
    ReplayRecorder rec;
    rec.begin(engine, 3, 0, false);
    rec.service("ad-consent", "required");
    house.onPlayerAction = [&rec](const char* a) { rec.adAction(a); };
    engine.loadSceneNow(0);
    int64_t frame = 0;
    engine.inputPump = [&](eng::Engine&) {
      rec.setFrame(frame);
      // By frame 90 the form must be up. Answering false is recorded as "90 ad decline" and kept
      // in the store as 0.
      if (frame == 90) {
        ASSERT_TRUE(house.consentFormShown());
        EXPECT_TRUE(house.answerConsent(false));
      }
    };
    for (; frame < frames; ++frame) engine.runFrame(eng::Engine::kTickSeconds);
    // The default of -1 sets "never answered" apart from the 0 of a refusal.
    EXPECT_EQ(engine.store().getInt(eng::PlatformServices::kConsentKey, -1), 0);
    EXPECT_TRUE(kites::app::writeSceneDump(engine, frames, (dir_ / "window.json").string(), why));
    EXPECT_TRUE(
        rec.save((dir_ / "replays").string(), frames, engine.device().localClockTicks(), path, why))
        << why;
    engine.inputPump = nullptr;
    house.onPlayerAction = nullptr;
  }
  const std::string text = readFile(path);
  EXPECT_NE(text.find("\n90 ad decline\n"), std::string::npos) << text;
  std::string err;
  ASSERT_EQ(playHeadless(path, dir_ / "replayed.json", err), 0) << err;
  const std::string window = readFile(dir_ / "window.json");
  EXPECT_TRUE(readFile(dir_ / "replayed.json") == window);
  EXPECT_NE(window.find("\"HouseAdsConsent\": 0"), std::string::npos);
}

namespace {

// A long replay (about 2 MB), so a save takes long enough to be cut in the middle.
std::string longReplay(eng::Engine& engine, ReplayRecorder& rec) {
  // Space goes down on even frames and up on odd ones, giving 100,000 event lines of about 20
  // bytes each. The text returned is for the same length the tests save with, so a finished file
  // must equal it.
  rec.begin(engine, 1, 0, false);
  for (int64_t f = 0; f < 100000; ++f) {
    rec.setFrame(f);
    rec.key("space", f % 2 == 0);
  }
  return rec.text(100000);
}

// Sorted, because directory order is unspecified. Throws if the folder does not exist.
std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A child process saves the same long replay over and over until it is killed. After 30 rounds,
// each file under a replay's name must hold the whole text.
TEST_F(RecordedRun, AKillDuringASaveNeverLeavesPartOfAReplayUnderItsName) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser runs one process";
#endif
  eng::Engine engine;
  ReplayRecorder rec;
  const std::string whole = longReplay(engine, rec);
  const fs::path folder = dir_ / "replays";
  // The wait before the kill differs between rounds: none in round 0, then 7,919 and 15,838
  // microseconds, then 23,757 wrapped to 3,757, so the kills fall at different points of a save.
  for (int round = 0; round < 30; ++round) {
    // The child writes a byte here after each successful save, which tells the parent that at
    // least one whole file exists.
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    pid_t child = fork();
    if (child == 0) {
      std::string path, why;
      // Never returns into the test framework: the loop ends by the kill or by _exit. Each save is
      // stamped one second after the last, and a new round starts again from 0 among the files of
      // earlier rounds.
      for (uint64_t t = 0;; ++t)
        if (rec.save(folder.string(), 100000, t * 10000000, path, why) &&
            ::write(saved[1], "s", 1) != 1)
          _exit(1);
    }
    ::close(saved[1]);
    // After the first whole save, the kill lands at another moment of the next ones.
    char c;
    // The parent has closed its own write end, so if the child died early this read returns 0 and
    // fails the test instead of waiting forever.
    ASSERT_EQ(::read(saved[0], &c, 1), 1);
    ::usleep(static_cast<useconds_t>((round * 7919) % 20000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(saved[0]);
  }
  int replays = 0;
  for (const std::string& name : filesIn(folder)) {
    if (name.rfind("replay-", 0) != 0) continue;  // a temporary file the kill cut short
    ++replays;
    EXPECT_EQ(readFile(folder / name), whole) << name;
  }
  // Without this, a folder holding no finished replay would pass, as the loop would have compared
  // nothing.
  EXPECT_GT(replays, 0);
}

TEST_F(RecordedRun, ASaveThatFailsLeavesNothingAndAReplaysLinkIsNeverFollowed) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser runs one process";
#endif
  eng::Engine engine;
  ReplayRecorder rec;
  longReplay(engine, rec);
  const fs::path folder = dir_ / "replays";
  fs::create_directories(folder);
  // A full disk, as a file size limit below the replay's size makes it.
  pid_t child = fork();
  // The limit applies to a whole process, so a child takes it on and the parent can still write
  // files. With SIGXFSZ ignored, a write past the limit fails with an error and does not kill the
  // child.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 64 KiB is 65,536 bytes against about 2 MB of replay, so the save runs out of room partway.
    struct rlimit small = {64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string path, why;
    bool saved = rec.save(folder.string(), 100000, 0, path, why);
    // The child reports through its exit status alone: 0 only if the save failed and gave the
    // system's reason. _exit skips the test framework's own shutdown in the copy.
    _exit(!saved && why.find("File too large") != std::string::npos ? 0 : 1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reported, with the reason";
  // No temporary file may remain either; any entry in the folder fails this.
  EXPECT_TRUE(filesIn(folder).empty()) << "nothing left behind";

  // A replays folder that is a link out of the store's folder.
  fs::remove_all(folder);
  fs::create_directories(dir_ / "elsewhere");
  fs::create_directory_symlink(dir_ / "elsewhere", folder);
  std::string path, why;
  // The link points to a folder that exists and can be written, so the refusal is for the link
  // itself, and nothing may appear behind it.
  EXPECT_FALSE(rec.save(folder.string(), 10, 0, path, why));
  EXPECT_NE(why.find("links are not followed"), std::string::npos) << why;
  EXPECT_TRUE(filesIn(dir_ / "elsewhere").empty());
}

TEST(ReplayStoreLines, EveryValueReadsBackExactlyOrIsLeftOutWithALine) {
  LogCapture log;
  // Only Score can be kept. An empty key, a leading hash, a blank, an equals sign and a NUL byte
  // each rule a key out. The explicit length 4 is needed because a plain literal would end at the
  // NUL.
  const std::map<std::string, int32_t> ints = {
      {"", 1}, {"#Hash", 2}, {"a b", 3}, {"x=y", 4}, {std::string("n\0ul", 4), 5}, {"Score", 250}};
  // Note and Trail must come back exactly, with line ends, tab and trailing blank. The value
  // holding a NUL and the one with an empty key are left out.
  const std::map<std::string, std::string> strings = {
      {"Note", "  two  blanks # and a \\ too \n\r\t"},
      {"Nul", std::string("a\0b", 3)},
      {"", "empty key"},
      {"Trail", "ends in a blank "}};
  std::string text = "@fresh-store\n" + kites::app::storeStartLines(ints, strings);
  kites::app::ReplayScript script;
  std::string why;
  ASSERT_TRUE(kites::app::parseReplayScript(text, "saved.txt", script, why)) << why << "\n" << text;
  std::map<std::string, std::string> got;
  // The "s:" and "i:" prefixes keep the type in the comparison, so a number read back as text
  // would fail.
  for (const auto& v : script.start.store)
    got[v.key] = v.isString ? "s:" + v.text : "i:" + std::to_string(v.intValue);
  EXPECT_EQ(got,
            (std::map<std::string, std::string>{{"Score", "i:250"},
                                                {"Note", "s:  two  blanks # and a \\ too \n\r\t"},
                                                {"Trail", "s:ends in a blank "}}));
  // Five of the numbers and two of the strings are left out, which makes 7.
  EXPECT_EQ(log.errors.size(), 7u) << "one line for each value left out";
}
