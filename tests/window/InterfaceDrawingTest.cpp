// The interface drawn offscreen: widgets share draw calls, yet what is laid over
// something still hides it, and what lies beside it still shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/WindowApp.h"
#include "backend/gl/Png.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Widgets.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

bool white(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool green(const uint8_t* p) { return p[1] > 150 && p[0] < 80 && p[2] < 80; }
bool blue(const uint8_t* p) { return p[2] > 150 && p[0] < 80 && p[1] < 80; }

// Pixels of the rectangle [x0, x1) x [y0, y1) that pass `test`.
template <class Test>
int count(const PixelImage& img, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(img.at(x, y));
  return n;
}

}  // namespace

TEST(InterfaceDrawing, APanelOverACaptionHidesItWhileItsNeighboursShow) {
  const fs::path dir = fs::temp_directory_path() / ("kites-ui-draw-" + std::to_string(::getpid()));
  fs::create_directories(dir / "pictures");
  fs::copy(fs::path(KITES_REPO_DIR) / "data" / "fonts", dir / "fonts");
  Engine e;
  e.setResources(TextResources(dir.string()));
  e.addScene("fixture", [](Engine& en) {
    GameObject* canvas = en.create("Canvas");
    auto button = [&](const char* name, float x) {
      auto& b = en.create(name, canvas)->add<Button>();
      b.caption = "MMMMMM";
      b.fontSize = 60;
      b.color = {0.8f, 0.1f, 0.1f, 1};
      b.pos = {x, 100};
      b.size = {400, 140};
    };
    button("Under", 100);
    // Over the right half of the first button's caption, with blue text of its own.
    auto& panel = en.create("Panel", canvas)->add<Panel>();
    panel.color = {0.1f, 0.8f, 0.1f, 1};
    panel.pos = {300, 80};
    panel.size = {360, 180};
    auto& label = en.create("Label", canvas)->add<Label>();
    label.text = "MMMM";
    label.fontSize = 60;
    label.color = {0.1f, 0.1f, 0.9f, 1};
    label.pos = {420, 100};
    label.size = {220, 140};
    button("Beside", 760);
  });
  e.loadSceneNow(0);
  log::setQuiet(true);
  WindowOptions o;
  o.frames = 2;
  o.fixedStep = true;
  o.screenshot = (dir / "shot.png").string();
  int rc = runWindowed(e, o);
  log::setQuiet(false);
  if (rc == kNoWindowExitCode) {
    fs::remove_all(dir);
    GTEST_SKIP() << "no OpenGL context can be created on this machine";
  }
  ASSERT_EQ(rc, 0);
  PixelImage img;
  ASSERT_TRUE(readPng(o.screenshot, img));
  fs::remove_all(dir);

  // The first caption's letters show left of the panel and never on it.
  EXPECT_GT(count(img, 120, 120, 300, 220, white), 100);
  EXPECT_EQ(count(img, 310, 120, 410, 220, white), 0);
  EXPECT_GT(count(img, 310, 120, 410, 220, green), 8000);
  // The panel's own text is on it, and the neighbour's caption beside it.
  EXPECT_GT(count(img, 420, 120, 640, 220, blue), 100);
  EXPECT_GT(count(img, 780, 120, 1140, 220, white), 100);
}
