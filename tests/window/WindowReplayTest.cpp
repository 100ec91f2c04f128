// The window saves the run so far as a replay when the pause card's button asks: a new
// file each time, a log line and a notice on screen naming it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameWindow.h"
#include "app/ReplayRecorder.h"
#include "backend/gl/Png.h"
#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

TEST(WindowReplay, PauseCardButtonSavesANewReplayAndSaysWhere) {
  TempFolder tmp;
  const fs::path dir = tmp.path();
  LogCapture log;
  Engine e;
  e.store().setInt(kites::prefs::key::kTutorialWatched, 1);
  kites::registerScenes(e);
  kites::app::ReplayRecorder rec;
  rec.begin(e, 5, kites::kPlayScene, false);
  e.loadSceneNow(kites::kPlayScene);

  WindowOptions o;
  o.frames = 40;
  o.fixedStep = true;
  o.recorder = &rec;
  o.replayFolder = (dir / "replays").string();
  o.screenshot = (dir / "notice.png").string();
  o.perFrame = [](Engine& en, int64_t frame) {
    if (frame == 3) en.findByPath("PausePress")->get<Button>()->click();
    if (frame == 5 || frame == 7) en.findByPath("PauseMenu/SaveReplay")->get<Button>()->click();
  };
  int rc = runWindowed(e, o);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);

  int files = 0, saidSo = 0;
  for (const auto& f : fs::directory_iterator(dir / "replays")) {
    ++files;
    for (const std::string& l : log.infos)
      saidSo += l.rfind("replay saved to " + f.path().string() + " (", 0) == 0;
  }
  EXPECT_EQ(files, 2) << "the second save is a file of its own";
  EXPECT_EQ(saidSo, 2);
  PixelImage img;
  ASSERT_TRUE(readPng(o.screenshot, img));
  // The notice's dark box sits centred near the bottom, over the scene.
  const uint8_t* px = img.at(img.width / 2, (720 - 110 - 35) * img.height / 720);  // above the text
  EXPECT_LT(px[0] + px[1] + px[2], 150);
  if (const char* keep = std::getenv("KITES_KEEP_SHOT"))
    fs::copy_file(o.screenshot, keep, fs::copy_options::overwrite_existing);
}
