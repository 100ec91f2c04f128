// The runner end to end, in-process: command line, a replay script on a small fixture
// scene, the log and the JSON dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "support/MiniJson.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using kites::app::runApp;

namespace {

// A counter's key comes into being with its first bump, so the tests read a missing key as proof
// that the handler never ran.
void bump(eng::Engine& e, const std::string& key) {
  e.store().setInt(key, e.store().getInt(key) + 1);
}

// Reports what the scene saw at its start and on its frames, through the store.
class Probe : public eng::Component {
 public:
  // Awake is the earliest hook the probe has, so the greeting and network state read here show
  // whether the command line's settings were applied before the scene was built. "none" appears
  // when no greeting was seeded.
  void onAwake() override {
    eng::Engine& e = gameObject().engine();
    if (auto* l = gameObject().get<eng::Label>()) l->text = e.store().getString("greeting", "none");
    e.store().setInt("onlineAtAwake", e.device().networkReachable() ? 1 : 0);
  }
  void onStart() override {
    eng::Engine& e = gameObject().engine();
    e.store().setInt("online", e.device().networkReachable() ? 1 : 0);
    // Drawn afresh in each run and written over the old value, so runs that share a store can
    // still be compared by their seeds.
    e.store().setInt("roll", e.random().range(0, 1000000));
  }
  void onUpdate() override {
    eng::Engine& e = gameObject().engine();
    if (e.input().keyDown("space")) bump(e, "spaceDowns");
    // Overwritten every frame, which leaves the last frame's reading for the dump. Kept as text
    // because tick counts are far beyond the range of an int.
    e.store().setString("clock", std::to_string(e.device().localClockTicks()));
  }
  void onAppPause(bool paused) override {
    bump(gameObject().engine(), paused ? "pauses" : "resumes");
  }
};

// Widgets one under another, as a finger finds them.
float nextRow = 0;
// Gives each widget its own row, 50 units below the one before, and moves nextRow on to the next
// free row.
template <class W>
W& placed(W& w) {
  w.pos = {0, nextRow};
  nextRow += 50;
  return w;
}

eng::Button& addButton(eng::Engine& e, const std::string& name, eng::GameObject* parent) {
  auto& b = placed(e.create(name, parent)->add<eng::Button>());
  b.caption = name;
  return b;
}

void buildFixture(eng::Engine& e) {
  // The scene is built many times in one process; without the reset each build would start where
  // the last one ended.
  nextRow = 0;
  eng::GameObject* canvas = e.create("Canvas");
  auto& play = addButton(e, "Play", canvas);
  play.onClick.subscribe([&e] { bump(e, "clicks"); });
  auto& hold = addButton(e, "Hold", canvas);
  hold.hotkey = "h";
  hold.onPress.subscribe([&e] { bump(e, "held"); });
  hold.onRelease.subscribe([&e] { bump(e, "released"); });
  auto& name = placed(e.create("Name", canvas)->add<eng::TextField>());
  name.onValueChanged.subscribe([&e](const std::string& t) { e.store().setString("name", t); });
  auto& level = placed(e.create("Level", canvas)->add<eng::Dropdown>());
  level.options = {"easy", "medium", "hard"};
  level.onValueChanged.subscribe([&e](int v) { e.store().setInt("level", v); });
  auto& volume = placed(e.create("Volume", canvas)->add<eng::Slider>());
  // Adding 0.5 before the cast rounds to the nearest percent: 0.25 becomes 25.5 and is stored as
  // 25.
  volume.onValueChanged.subscribe(
      [&e](float v) { e.store().setInt("volumePct", static_cast<int>(v * 100 + 0.5f)); });
  auto& secret = addButton(e, "Secret", canvas);
  // The handler stays subscribed although the button is hidden, so a click that wrongly got
  // through would leave a "secret" key. Locked below works the same way.
  secret.onClick.subscribe([&e] { bump(e, "secret"); });
  secret.gameObject().setActive(false);
  auto& locked = addButton(e, "Locked", canvas);
  locked.interactable = false;
  locked.onClick.subscribe([&e] { bump(e, "locked"); });
  // Two buttons called "Go": only their paths name them.
  addButton(e, "Go", e.create("Row1", canvas)).onClick.subscribe([&e] { bump(e, "go1"); });
  addButton(e, "Go", e.create("Row2", canvas)).onClick.subscribe([&e] { bump(e, "go2"); });
  // A card over a button: a finger lands on the card.
  addButton(e, "Covered", canvas).onClick.subscribe([&e] { bump(e, "covered"); });
  auto& cover = e.create("Cover", canvas)->add<eng::Panel>();
  // placed() has already moved on to the next free row, so going back 50 lands on Covered: it is
  // the tenth widget, at 450, and nextRow is now 500.
  cover.pos = {0, nextRow - 50};
  cover.size = {300, 200};

  eng::GameObject* title = e.create("Title", canvas);
  title->add<eng::Label>();
  // The probe writes the greeting into the Label on this same object, where the dump shows it as
  // the object's text.
  title->add<Probe>();
  // Has a tag and a position but no component, to show which fields the dump leaves out for a bare
  // object.
  eng::GameObject* marker = e.create("Marker");
  marker->setTag("Finish");
  marker->transform().setPosition({1.5f, 2, -3});
}

// Registration order gives the scene indexes: Fixture is 0, where a run starts by default, and
// Empty is 1. The out-of-range message for --scene 2 counts on there being exactly two.
void registerFixture(eng::Engine& e) {
  e.addScene("Fixture", buildFixture);
  e.addScene("Empty", [](eng::Engine&) {});
}

void writeFile(const fs::path& p, const std::string& text) {
  // Binary mode keeps the bytes as given on every platform, with no newline translation.
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Compares the full path exactly and returns a pointer into `dump`, which must outlive it. Null
// means that no object has that path.
const testjson::Value* findObject(const testjson::Value& dump, const std::string& path) {
  for (const auto& o : dump["objects"].items)
    if (o["path"].s == path) return &o;
  return nullptr;
}

struct Line {
  eng::log::Level level;
  std::string text;
};

// Gives each test its own folder and collects the log lines of its runs. Files in the folder, the
// store p.db among them, last from one run to the next within a test, while lines_, out_ and err_
// describe the latest run only.
class AppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::setQuiet(true);
    eng::log::setSink([this](eng::log::Level l, const std::string& s) {
      lines_.push_back({l, s});
    });
  }
  void TearDown() override {
    // The sink captures `this`, so it must be removed before the fixture is destroyed; the log
    // outlives the test.
    eng::log::setSink({});
    eng::log::setQuiet(false);
  }

  // Clearing lines_ first keeps logged() from finding a line of an earlier run, and makes pointers
  // it returned before stale.
  int run(std::vector<std::string> args) {
    std::ostringstream out, err;
    lines_.clear();
    int status = runApp(args, registerFixture, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }
  // The flags shared by most runs; tests append their own. The store is named explicitly so that
  // it lies in the test's folder.
  std::vector<std::string> headless(int frames) {
    return {"--headless", "--frames", std::to_string(frames), "--store", path("p.db")};
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  testjson::Value dump(const std::string& name) {
    std::string text = readFile(dir_ / name), why;
    auto v = testjson::parse(text, &why);
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void. On
    // a parse failure the caller gets an empty Value and its own checks go on to fail.
    EXPECT_TRUE(v) << why << "\n" << text;
    return v ? *v : testjson::Value{};
  }
  // The first log line holding `part`, or null.
  const Line* logged(const std::string& part) const {
    for (const Line& l : lines_)
      if (l.text.find(part) != std::string::npos) return &l;
    return nullptr;
  }

  // Must stay declared before dir_: members are initialised in declaration order, and dir_ takes
  // its path from tmp_.
  TempFolder tmp_;
  const fs::path dir_ = tmp_.path();
  std::vector<Line> lines_;
  std::string out_, err_;
};

const char* kFixtureScript =
    "# every verb on the fixture scene\n"
    "0 click Play\n"
    "0 click Canvas/Play       # the same button by its path\n"
    "1 press Hold\n"
    "2 key space down\n"
    "3 key space up\n"
    "4 release Hold\n"
    "4 type Name Kite C# fan\n"
    "5 select Level 2\n"
    "5 slide Volume 0.25\n"
    "6 click Secret            # hidden: nothing happens\n"
    "6 click Locked            # not interactable: nothing happens\n"
    "6 click Row2/Go\n"
    "7 background\n"
    "8 foreground\n"
    "8 dump mid.json\n"
    "9 screenshot shot.png\n"
    "50 click Play             # after the last frame: never played\n";

}  // namespace

TEST_F(AppRun, ScriptDrivesEveryWidgetAndTheDumpShowsTheResult) {
  writeFile(dir_ / "s.txt", kFixtureScript);
  // Ten frames, numbered 0 to 9, so the event at frame 50 is left over and is reported once the
  // run is done.
  auto args = headless(10);
  args.insert(args.end(), {"--script", path("s.txt"), "--dump", path("out.json")});
  ASSERT_EQ(run(args), 0) << err_;

  testjson::Value d = dump("out.json");
  // Counts the frames played, so it is one more than the number of the last frame, 9.
  EXPECT_EQ(d["frame"].n, 10);
  EXPECT_EQ(d["scene"]["index"].n, 0);
  EXPECT_EQ(d["scene"]["name"].s, "Fixture");
  EXPECT_EQ(d["timeScale"].n, 1);
  const auto& ints = d["store"]["ints"];
  // One click by name and one by path reach the same button; a third would mean that the event at
  // frame 50 had played.
  EXPECT_EQ(ints["clicks"].n, 2);
  EXPECT_EQ(ints["held"].n, 1);
  EXPECT_EQ(ints["released"].n, 1);
  EXPECT_EQ(ints["level"].n, 2);
  EXPECT_EQ(ints["volumePct"].n, 25);
  EXPECT_EQ(ints["spaceDowns"].n, 1);
  EXPECT_EQ(ints["pauses"].n, 1);
  EXPECT_EQ(ints["resumes"].n, 1);
  EXPECT_EQ(ints["go2"].n, 1);
  // Both buttons are called "Go", so this shows that Row2/Go picked the right one.
  EXPECT_FALSE(ints.has("go1"));
  EXPECT_FALSE(ints.has("secret"));
  EXPECT_FALSE(ints.has("locked"));
  EXPECT_EQ(d["store"]["strings"]["name"].s, "Kite C# fan");

  // Objects in creation order, each with the fields its widgets give it.
  ASSERT_FALSE(d["objects"].items.empty());
  EXPECT_EQ(d["objects"][0]["path"].s, "Canvas");
  const auto* secret = findObject(d, "Canvas/Secret");
  ASSERT_TRUE(secret);
  EXPECT_FALSE(secret->operator[]("active").b);
  EXPECT_EQ((*secret)["text"].s, "Secret");
  EXPECT_EQ((*secret)["components"][0].s, "Button");
  const auto* locked = findObject(d, "Canvas/Locked");
  ASSERT_TRUE(locked);
  EXPECT_TRUE((*locked)["active"].b);
  EXPECT_FALSE((*locked)["interactable"].b);
  EXPECT_EQ((*findObject(d, "Canvas/Name"))["text"].s, "Kite C# fan");
  EXPECT_EQ((*findObject(d, "Canvas/Level"))["value"].n, 2);
  // An exact comparison is fine here, since 0.25 has an exact binary form; the same goes for the
  // marker's 1.5 and -3.
  EXPECT_EQ((*findObject(d, "Canvas/Volume"))["value"].n, 0.25);
  EXPECT_TRUE((*findObject(d, "Canvas/Volume"))["interactable"].b);
  const auto* title = findObject(d, "Canvas/Title");
  ASSERT_TRUE(title);
  EXPECT_EQ((*title)["text"].s, "none");
  EXPECT_EQ((*title)["components"].items.size(), 2u);
  // Only widgets that can be operated carry this field; a Label has text but nothing to switch
  // off.
  EXPECT_FALSE(title->has("interactable"));
  const auto* marker = findObject(d, "Marker");
  ASSERT_TRUE(marker);
  EXPECT_EQ((*marker)["tag"].s, "Finish");
  EXPECT_TRUE((*marker)["components"].items.empty());
  EXPECT_FALSE(marker->has("text"));
  EXPECT_FALSE(marker->has("value"));
  ASSERT_EQ((*marker)["position"].items.size(), 3u);
  EXPECT_EQ((*marker)["position"][0].n, 1.5);
  EXPECT_EQ((*marker)["position"][2].n, -3);

  // The dump verb wrote beside the script, before frame 8 ran and after the line
  // above it in the same frame.
  testjson::Value mid = dump("mid.json");
  EXPECT_EQ(mid["frame"].n, 8);
  EXPECT_EQ(mid["store"]["ints"]["resumes"].n, 1);

  // The ignored clicks are info lines naming their script lines, as they are no error.
  const Line* hidden = logged("s.txt:11: 6 click Secret");
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->level, eng::log::Level::kInfo);
  EXPECT_TRUE(logged("s.txt:12: 6 click Locked"));
  // A screenshot without a window is logged and skipped, and the run still ends with status 0.
  EXPECT_TRUE(logged("s.txt:17: 9 screenshot shot.png: no window"));
  EXPECT_TRUE(logged("1 replay events come after the last frame"));
  // The log file sits beside the store file.
  std::string logText = readFile(dir_ / "kites.log");
  EXPECT_NE(logText.find("s.txt:11: 6 click Secret"), std::string::npos) << logText;
}

// A script plays as the keyboard and fingers do: keys press their hotkey buttons, and a
// click on a button under a card does not reach it.
TEST_F(AppRun, KeysPressTheirButtonsAndACoveredButtonIgnoresClicks) {
  writeFile(dir_ / "s.txt",
            "0 click Covered\n"
            "1 key h down\n"
            "3 key h up\n");
  auto args = headless(5);
  args.insert(args.end(), {"--script", path("s.txt"), "--dump", path("out.json")});
  ASSERT_EQ(run(args), 0) << err_;
  testjson::Value d = dump("out.json");
  const auto& ints = d["store"]["ints"];
  EXPECT_FALSE(ints.has("covered"));
  // The key stays down from frame 1 until frame 3, yet the button is pressed once, not once per
  // frame.
  EXPECT_EQ(ints["held"].n, 1);
  EXPECT_EQ(ints["released"].n, 1);
  const Line* refused = logged("s.txt:1: 0 click Covered: the button is covered");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->level, eng::log::Level::kInfo);
}

// Plays the same script as the lenient test above. The click on Secret, an info line there,
// becomes an error here and ends the run with status 1, but the dump is still written.
TEST_F(AppRun, StrictModeStopsAtTheFirstIgnoredEvent) {
  writeFile(dir_ / "s.txt", kFixtureScript);
  auto args = headless(10);
  args.insert(args.end(), {"--script", path("s.txt"), "--dump", path("out.json"), "--strict"});
  EXPECT_EQ(run(args), 1);
  EXPECT_NE(err_.find("s.txt:11: 6 click Secret"), std::string::npos) << err_;
  const Line* stop = logged("s.txt:11");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->level, eng::log::Level::kError);

  // The run stopped after frame 6; nothing after the failing line was played.
  testjson::Value d = dump("out.json");
  // Frames 0 to 6 make seven. The failing event belongs to frame 6, and that frame is still
  // completed.
  EXPECT_EQ(d["frame"].n, 7);
  // Selected in frame 5, before the stop, so it is kept. The click on Row2/Go is due in frame 6 as
  // well, but two lines below the failing one, so it must not play; the pause was due in frame 7.
  EXPECT_EQ(d["store"]["ints"]["level"].n, 2);
  EXPECT_FALSE(d["store"]["ints"].has("go2"));
  EXPECT_FALSE(d["store"]["ints"].has("pauses"));
}

// Unlike a click on a hidden button, an event that cannot be matched to its object is an error in
// both modes; strict mode only changes the exit status from 0 to 1.
TEST_F(AppRun, ScriptObjectProblemsAreErrorLinesNamingTheLine) {
  struct Case {
    std::string line;
    std::string says;
  };
  // The rows cover an unknown name, two objects without the needed widget, a name shared by two
  // buttons, an unknown path, and an index beyond Level's three options, 0 to 2.
  const Case cases[] = {
      {"0 click Nobody", "no object named 'Nobody'"},
      {"0 click Marker", "has no Button"},
      {"0 click Go", "not unique"},
      {"0 type Volume x", "has no TextField"},
      {"0 slide Canvas/Missing 1", "no object at path"},
      {"0 select Level 7", "out of range"},
  };
  writeFile(dir_ / "one.txt", "");
  for (const Case& c : cases) {
    writeFile(dir_ / "one.txt", "# one bad event\n" + c.line + "\n");
    for (bool strict : {false, true}) {
      auto args = headless(2);
      args.insert(args.end(), {"--script", path("one.txt"), "--dump", path("out.json")});
      if (strict) args.push_back("--strict");
      EXPECT_EQ(run(args), strict ? 1 : 0) << c.line;
      const Line* l = logged("one.txt:2: " + c.line);
      ASSERT_TRUE(l) << c.line;
      EXPECT_EQ(l->level, eng::log::Level::kError);
      EXPECT_NE(l->text.find(c.says), std::string::npos) << l->text;
      testjson::Value d = dump("out.json");
      EXPECT_FALSE(d["store"]["ints"].has("level")) << c.line;  // nothing was selected
    }
  }
}

TEST_F(AppRun, StoreEntriesSeedAndOfflineAreInPlaceBeforeTheFirstScene) {
  // Mixes characters that JSON must escape (quotes, newline, tab, a control character) with
  // non-ASCII ones, to check the whole way from the command line through store and label to the
  // dump. The space after \x01 is needed: without it the e of "end" would be read as another hex
  // digit.
  const std::string greeting = "Hi \"you\"\n\t✓ é \x01 end";
  auto args = headless(3);
  args.insert(args.end(),
              {"--set", "Gems=5", "--set", "Gems=-7", "--set-string", "greeting=" + greeting,
               "--offline", "--seed", "42", "--dump", path("a.json")});
  ASSERT_EQ(run(args), 0) << err_;
  testjson::Value a = dump("a.json");
  // Gems was set twice and the later value wins, whereas a repeated --frames is refused. The minus
  // sign is accepted too.
  EXPECT_EQ(a["store"]["ints"]["Gems"].n, -7);
  EXPECT_EQ(a["store"]["strings"]["greeting"].s, greeting);
  EXPECT_EQ((*findObject(a, "Canvas/Title"))["text"].s, greeting);
  EXPECT_EQ(a["store"]["ints"]["onlineAtAwake"].n, 0);
  EXPECT_EQ(a["store"]["ints"]["online"].n, 0);

  // The same seed gives the same draw; another seed another one.
  auto again = headless(3);
  // Runs on the same store but without --offline, so `online` returns to 1: the flag lasts for one
  // run only.
  again.insert(again.end(), {"--seed", "42", "--dump", path("b.json")});
  ASSERT_EQ(run(again), 0) << err_;
  testjson::Value b = dump("b.json");
  EXPECT_EQ(b["store"]["ints"]["roll"].n, a["store"]["ints"]["roll"].n);
  EXPECT_EQ(b["store"]["ints"]["online"].n, 1);
  auto other = headless(3);
  other.insert(other.end(), {"--seed", "43", "--dump", path("c.json")});
  ASSERT_EQ(run(other), 0) << err_;
  // All three runs share p.db, so this difference also shows that the equal rolls above were not
  // simply a value left in the store.
  EXPECT_NE(dump("c.json")["store"]["ints"]["roll"].n, a["store"]["ints"]["roll"].n);
}

TEST_F(AppRun, ClockIsSetAtStartRunsWithTheFramesAndMovesByScript) {
  // 24 December 2026, 10:00 local: the date form and the ticks form are the same clock.
  const uint64_t start = 639337032000000000ull;
  // Ticks are 100 nanoseconds long, ten million to a second, counted from the start of year 1. The
  // 1970 value below is the Unix epoch on that scale.
  EXPECT_EQ(eng::localTicksOf(2026, 12, 24, 10, 0, 0), start);
  EXPECT_EQ(eng::localTicksOf(1970, 1, 1, 0, 0, 0), 621355968000000000ull);
  uint64_t ticks = 0;
  ASSERT_TRUE(kites::app::parseClock("2026-12-24T10:00:00", ticks));
  EXPECT_EQ(ticks, start);

  // Both events fall within the 60 frames, one forward and one back, for a net move of 2940
  // seconds.
  writeFile(dir_ / "clock.txt", "30 clock +3000\n40 clock -60   # set back a minute\n");
  for (const std::string& clock : {std::string("2026-12-24T10:00:00"), std::to_string(start)}) {
    auto args = headless(60);
    args.insert(args.end(),
                {"--clock", clock, "--script", path("clock.txt"), "--dump", path("out.json")});
    ASSERT_EQ(run(args), 0) << err_;
    // 60 frames are one second of the device's clock, plus the script's 3000 - 60 s.
    uint64_t read = std::stoull(dump("out.json")["store"]["strings"]["clock"].s);
    // 1 + 3000 - 60 is 2941 seconds, or 29410000000 ticks past the start.
    const uint64_t expected = start + (1 + 3000 - 60) * 10000000ull;
    // The start is subtracted before the conversion because a double near 6.4e17 can only step by
    // 128 ticks, which would swamp the tolerance of 2.
    EXPECT_NEAR(static_cast<double>(read - start), static_cast<double>(expected - start), 2.0);
    EXPECT_TRUE(logged("clock.txt:2: 40 clock -60: device clock now"));
  }
}

// With no frames to play the chosen scene is still loaded and the dump still written, so its index
// and name can be checked.
TEST_F(AppRun, StartSceneAndZeroFrames) {
  auto args = headless(0);
  args.insert(args.end(), {"--scene", "1", "--dump", path("out.json")});
  ASSERT_EQ(run(args), 0) << err_;
  testjson::Value d = dump("out.json");
  EXPECT_EQ(d["frame"].n, 0);
  EXPECT_EQ(d["scene"]["index"].n, 1);
  EXPECT_EQ(d["scene"]["name"].s, "Empty");
  EXPECT_TRUE(d["objects"].items.empty());
}

TEST_F(AppRun, UnreadableStoreFileStillRunsAndLosesNothing) {
  const std::string garbage = "this is not a database \x01\x02\x03 at all";
  // headless() names this same file as the store, so the run meets the garbage where it expects
  // its database.
  writeFile(dir_ / "p.db", garbage);
  auto args = headless(2);
  args.insert(args.end(), {"--dump", path("out.json")});
  EXPECT_EQ(run(args), 0) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "out.json"));
  // The old bytes are still somewhere in the folder: kept, or moved aside.
  bool kept = false;
  // Searches every file in the folder, because the test leaves open whether the run keeps the file
  // in place or renames it.
  for (const auto& f : fs::directory_iterator(dir_))
    if (f.is_regular_file() && readFile(f.path()).find(garbage) != std::string::npos) kept = true;
  EXPECT_TRUE(kept);
}

// Status 2 means that the command line was refused, as opposed to 1 for a run that failed. Each
// row expects a piece of the message that names the flag or argument at fault.
TEST_F(AppRun, BadCommandLinesExitWithStatus2AndNameTheFlag) {
  writeFile(dir_ / "bad.txt", "0 click Play\n1 wave Play\n");
  const std::string store = path("p.db");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Several rows sit just past a limit: 4294967296 is 2^32, one more than 32 unsigned bits hold,
  // and 2147483648 is one above the largest int. 2026 has no 29 February, and hour 24 is not
  // accepted. A top inset of 300 exceeds 288, which is 40% of the default height of 720. In
  // "--dump --strict" the second flag must not be taken as the first one's file name.
  const Case cases[] = {
      {{"--frames"}, "--frames: missing value"},
      {{"--headless", "--frames", "ten"}, "--frames: 'ten' is not a whole number"},
      {{"--headless", "--frames", "-1"}, "--frames: must be 0 or more"},
      {{"--headless"}, "--frames: required with --headless"},
      {{"--headless", "--frames", "5", "--frames", "6"}, "--frames: given twice"},
      {{"--headless", "--frames", "5", "--bogus"}, "--bogus: unknown flag"},
      {{"--headless", "--frames", "5", "--frames=5"}, "--frames=5: unknown flag"},
      {{"--headless", "--frames", "5", "stray"}, "unexpected argument 'stray'"},
      {{"--headless", "--frames", "5", "--seed", "-1"}, "--seed"},
      {{"--headless", "--frames", "5", "--seed", "4294967296"}, "--seed"},
      {{"--headless", "--frames", "5", "--seed", "0x10"}, "--seed"},
      {{"--headless", "--frames", "5", "--set", "Gems"}, "--set: expected KEY=VALUE"},
      {{"--headless", "--frames", "5", "--set", "=3"}, "--set: expected KEY=VALUE"},
      {{"--headless", "--frames", "5", "--set", "Gems=1.5"}, "--set: '1.5' for Gems"},
      {{"--headless", "--frames", "5", "--set", "Gems=2147483648"}, "--set: '2147483648'"},
      {{"--headless", "--frames", "5", "--set-string"}, "--set-string: missing value"},
      {{"--headless", "--frames", "5", "--dump", "--strict"}, "--dump: missing value"},
      {{"--headless", "--frames", "5", "--store", store, "--scene", "2"},
       "--scene: 2 is out of range (0..1)"},
      {{"--headless", "--frames", "5", "--scene", "one"}, "--scene"},
      {{"--headless", "--frames", "5", "--clock", "-5"}, "--clock: '-5' is neither"},
      {{"--headless", "--frames", "5", "--clock", " 5"}, "--clock: ' 5'"},
      {{"--headless", "--frames", "5", "--clock", "2026-02-29T10:00:00"}, "--clock"},
      {{"--headless", "--frames", "5", "--clock", "2026-12-24 10:00:00"}, "--clock"},
      {{"--headless", "--frames", "5", "--clock", "2026-12-24T24:00:00"}, "--clock"},
      {{"--headless", "--frames", "5", "--clock", "99999999999999999999"}, "--clock"},
      {{"--headless", "--frames", "5", "--screenshot", "a.png"}, "--screenshot: needs the window"},
      {{"--headless", "--frames", "5", "--fullscreen"}, "--fullscreen: needs the window"},
      {{"--screenshot", "a.jpg"}, "--screenshot: 'a.jpg' does not end in .png"},
      {{"--bench-frames", "0"}, "--bench-frames: must be 1 or more"},
      {{"--size", "1280"}, "--size: '1280' is not WIDTHxHEIGHT"},
      {{"--size", "100x100"}, "--size: '100x100' is not WIDTHxHEIGHT"},
      {{"--size", "1280x720x3"}, "--size: '1280x720x3'"},
      {{"--safe-area", "10,0,10"}, "--safe-area: '10,0,10' is not LEFT,TOP,RIGHT,BOTTOM"},
      {{"--safe-area", "10,0,10,0,5"}, "--safe-area: '10,0,10,0,5'"},
      {{"--safe-area", "-4,0,0,0"}, "--safe-area: '-4,0,0,0'"},
      {{"--safe-area", "0,0,,0"}, "--safe-area: '0,0,,0'"},
      {{"--safe-area", "0,300,0,0"},
       "--safe-area: each inset must be under 40% of its side of the 1280x720"},
      {{"--headless", "--frames", "5", "--primary-ads", "empty"},
       "--primary-ads: 'empty' for primary-ads is not one of fill|no-fill|load-error|open-fail"},
      {{"--headless", "--frames", "5", "--api-level", "30", "--api-level", "29"},
       "--api-level: given twice"},
      {{"--headless", "--frames", "5", "--sign-in"}, "--sign-in: missing value"},
      {{"--headless", "--frames", "5", "--script", path("missing.txt")}, "--script: cannot read"},
      {{"--headless", "--frames", "5", "--script", path("bad.txt"), "--dump", path("out.json")},
       "bad.txt:2: unknown verb 'wave'"},
      {{"--frames", "5"}, "this build has no window"},  // runApp given no window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 2) << c.says;
    EXPECT_NE(err_.find(c.says), std::string::npos) << "expected '" << c.says << "' in:\n" << err_;
  }
  // err_ still holds the last row's message here, so the program's prefix is checked on that one.
  EXPECT_NE(err_.find("kites: "), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "out.json"));  // a bad script runs nothing

  // The last row refused "--frames 5" for want of a window; adding --help turns it into a success,
  // with the usage text on the normal output.
  EXPECT_EQ(run({"--frames", "5", "--help"}), 0);
  EXPECT_NE(out_.find("usage: kites"), std::string::npos);
  EXPECT_TRUE(err_.empty());
}

// A phone's notch and gesture bar tried headless: the interface is laid out inside them.
TEST_F(AppRun, ASafeAreaKeepsTheInterfaceClearOfTheInsets) {
  // The insets are left 130, top 0, right 40 and bottom 63, in pixels of a 2400x1080 screen.
  auto args = headless(2);
  args.insert(args.end(), {"--size", "2400x1080", "--safe-area", "130,0,40,63"});
  ASSERT_EQ(run(args), 0) << err_;
  // The run leaves its layout in a static that the whole process shares. It is copied and then
  // reset at once, so later tests do not inherit the insets.
  const eng::ScreenShape shape = eng::ScreenShape::current;
  eng::ScreenShape::current = {};
  // The left edge's controls start past the notch; the canvas ends on the bar.
  EXPECT_NEAR(shape.offset.x - shape.left * shape.scale, 130, 0.5f);
  // A canvas position becomes a pixel as offset + position * scale. With `right` added, the
  // canvas's right edge must land on 2400 - 40 = 2360, and in the next line its bottom edge on
  // 1080 - 63 = 1017.
  EXPECT_NEAR(shape.offset.x + (eng::kCanvasWidth + shape.right) * shape.scale, 2400 - 40, 0.5f);
  EXPECT_NEAR(shape.offset.y + (eng::kCanvasHeight + shape.bottom) * shape.scale, 1080 - 63, 0.5f);
  // A backdrop still covers the whole screen.
  EXPECT_NEAR(shape.offset.x - shape.bleedLeft * shape.scale, 0, 0.5f);
  // The bleeds extend the canvas over the insets, so its scaled height is the full 1080 and not
  // the 1017 left for controls.
  EXPECT_NEAR((eng::kCanvasHeight + shape.bleedTop + shape.bleedBottom) * shape.scale, 1080, 0.5f);
}

TEST_F(AppRun, AStoreAnotherGameHoldsStopsTheRunBeforeItStartsAndTouchesNothing) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "a browser tab runs one game; node's file system keeps no file locks";
#endif
  eng::ProgressStore other;  // the game already running
  ASSERT_TRUE(other.open(path("p.db")));
  other.setInt("Score", 250);
  // Puts the score on disk before the file is read, so that `before` is a settled state and a
  // later difference must come from the run.
  other.flush();
  const std::string before = readFile(dir_ / "p.db");
  auto args = headless(30);
  // Had the run gone ahead, this entry would have replaced the 250, so both the file and the open
  // store are checked below.
  args.insert(args.end(), {"--set", "Score=1", "--dump", path("out.json")});
  // Status 1 and not 2: the command line is valid, and the run fails only because the store is
  // taken.
  EXPECT_EQ(run(args), 1);
  EXPECT_NE(logged("another game is running on the progress store " + path("p.db")), nullptr);
  EXPECT_FALSE(fs::exists(dir_ / "out.json")) << "nothing ran";
  EXPECT_EQ(readFile(dir_ / "p.db"), before);
  EXPECT_EQ(other.getInt("Score"), 250);
}
