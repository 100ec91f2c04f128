// The window loop over backends of the test's own: no window or GPU needed. A page's
// loop returns at once and ends later, and the run's end is heard exactly once either
// way, a window that cannot open included.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/WindowApp.h"
#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "support/TempFolder.h"

using namespace eng;

namespace {

// A window whose frames the test runs, as a browser does from its animation frames.
class PageWindow : public Window {
 public:
  Vec2 size() const override { return {1280, 720}; }
  Vec2 pixels() const override { return {1280, 720}; }
  void pollEvents(const std::function<bool(const WindowEvent&)>&) override {}
  void setTextInput(bool) override {}
  bool startInterfaceInput() override { return true; }
  void stopInterfaceInput() override {}
  void newInterfaceFrame() override {}
  void present() override { ++*presented; }
  void waitForEvent(int) override {}
  void sleep(int) override {}
  int runFrames(std::function<bool()> frame, std::function<int()> finish) override {
    *frameFn = std::move(frame);
    *finishFn = std::move(finish);
    return 0;
  }
  void storeCommitted() override { ++*commitsHeard; }
  bool laterFilesReady() override { return !laterReady || *laterReady; }

  int* presented;
  int* commitsHeard;
  const bool* laterReady = nullptr;
  std::function<bool()>* frameFn;
  std::function<int()>* finishFn;
};

class CountingRenderer : public WindowRenderer {
 public:
  void drawScene(Engine&, Vec2, Vec2) override { ++*scenes; }
  void drawInterface(Engine&, PointerRouter&, Vec2, Vec2, Vec2) override {}
  void setNotice(const std::string&) override {}
  std::vector<std::pair<Ref<TextField>, std::string>> takeEdits() override { return {}; }
  bool readFrame(Vec2, std::string& png) override {
    png = "picture";
    return true;
  }
  void finish() override {}
  void waitForPreviousFrame() override {}
  void frameSubmitted() override {}

  int* scenes;
};

class UpdateCounter : public Component {
 public:
  int* updates;
  void onUpdate() override { ++*updates; }
};

// What a page's window and renderer count, and the loop the page was handed.
struct Page {
  int presented = 0, commitsHeard = 0, scenes = 0;
  const bool* laterReady = nullptr;
  std::function<bool()> frame;
  std::function<int()> finish;

  decltype(WindowBackends::open) opener() {
    return [this](Engine&, const WindowRequest&, std::unique_ptr<Window>& w,
                  std::unique_ptr<WindowRenderer>& r) {
      auto pw = std::make_unique<PageWindow>();
      pw->presented = &presented;
      pw->commitsHeard = &commitsHeard;
      pw->frameFn = &frame;
      pw->finishFn = &finish;
      pw->laterReady = laterReady;
      auto cr = std::make_unique<CountingRenderer>();
      cr->scenes = &scenes;
      w = std::move(pw);
      r = std::move(cr);
      return true;
    };
  }
};

}  // namespace

TEST(WindowLoop, APageRunsItsFramesAfterTheStartAndTheEndIsHeardOnce) {
  int audios = 0;
  Page p;
  WindowBackends page;
  page.open = p.opener();
  page.audio = [&](const std::string&) {
    ++audios;
    return std::make_unique<NullAudio>();
  };
  page.device = [](bool offline) {
    auto d = std::make_unique<HeadlessDevice>();
    d->reachable = !offline;
    return d;
  };

  TempFolder dir;  // outlives the engine, whose store is in it
  Engine e;
  e.store().open((dir / "p.db").string());  // a page hears of the commits
  e.addScene("empty", [](Engine& en) { en.create("Thing"); });
  e.loadSceneNow(0);
  std::vector<int> ends;
  std::string shot;
  WindowOptions o;
  o.frames = 5;
  o.fixedStep = true;
  o.offline = true;
  o.perFrame = [&](Engine& en, int64_t f) {
    if (f == 1) {
      requestScreenshot("asked", [&](const std::string& png, std::string&) {
        shot = png;
        return true;
      });
      en.store().setInt("Touched", 1);
      en.store().flush();
    }
  };
  o.onFinished = [&](int status) {
    ends.push_back(status);
    return status + 40;
  };

  EXPECT_EQ(runWindowed(e, o, page), 0) << "the page runs the frames later";
  EXPECT_EQ(e.frameCount(), 0);
  EXPECT_TRUE(ends.empty());
  EXPECT_FALSE(e.device().networkReachable()) << "the page's device is in for the run";
  ASSERT_TRUE(p.frame && p.finish);
  while (p.frame()) {
  }
  EXPECT_EQ(e.frameCount(), 5);
  EXPECT_EQ(p.presented, 5);
  EXPECT_EQ(p.scenes, 5);
  EXPECT_EQ(audios, 1);
  EXPECT_EQ(shot, "picture");
  EXPECT_GE(p.commitsHeard, 1) << "a page copies every store commit to lasting storage";
  EXPECT_EQ(p.finish(), 40) << "the run's status comes from onFinished";
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_FALSE(requestScreenshot("late", [](const std::string&, std::string&) { return true; }))
      << "the window is closed";

  // A window that cannot open ends the run at once, with its own status.
  WindowBackends none = page;
  none.open = [](Engine&, const WindowRequest&, std::unique_ptr<Window>&,
                 std::unique_ptr<WindowRenderer>&) { return false; };
  EXPECT_EQ(runWindowed(e, o, none), kNoWindowExitCode + 40);
  EXPECT_EQ(ends, (std::vector<int>{0, kNoWindowExitCode}));
  EXPECT_EQ(audios, 1) << "no sound device opens without a window";
}

// A scene after the first whose files a page is still fetching: its load is held, no
// frame runs, and once the files are in the load is made between two frames, so the run
// plays the same frames in the same scenes as one that never waited.
TEST(WindowLoop, ASceneWhoseFilesAreOnTheirWayLoadsOnceTheyAreIn) {
  for (bool waits : {false, true}) {
    SCOPED_TRACE(waits ? "the files come late" : "the files are in");
    int matchUpdates = 0;
    bool ready = !waits;
    Page p;
    p.laterReady = &ready;
    WindowBackends page;
    page.open = p.opener();
    page.audio = [](const std::string&) { return std::make_unique<NullAudio>(); };
    page.device = [](bool) { return std::make_unique<HeadlessDevice>(); };

    Engine e;
    e.addScene("menu", [](Engine& en) { en.create("Menu"); });
    e.addScene("match", [&](Engine& en) {
      en.create("Match")->add<UpdateCounter>().updates = &matchUpdates;
    });
    e.loadSceneNow(0);
    WindowOptions o;
    o.frames = 6;
    o.fixedStep = true;
    o.perFrame = [](Engine& en, int64_t f) {
      if (f == 2) en.loadScene("match");
    };
    o.onFinished = [](int status) { return status; };
    ASSERT_EQ(runWindowed(e, o, page), 0);
    ASSERT_TRUE(p.frame);
    if (waits) {
      for (int i = 0; i < 4; ++i) ASSERT_TRUE(p.frame());
      EXPECT_EQ(e.frameCount(), 3) << "no frame runs while the files are on their way";
      EXPECT_EQ(e.sceneName(), "menu");
      EXPECT_TRUE(e.sceneLoadHeld());
      ready = true;
    }
    while (p.frame()) {
    }
    EXPECT_EQ(e.frameCount(), 6);
    EXPECT_EQ(e.sceneName(), "match");
    EXPECT_FALSE(e.sceneLoadHeld());
    EXPECT_EQ(matchUpdates, 3) << "the three frames after the load run in the match";
    p.finish();
    EXPECT_FALSE(e.sceneLoadGate) << "the gate goes with the window";
  }
}
