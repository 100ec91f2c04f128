// A turned picture drawn offscreen: an image, a button and a panel each show a picture
// whose halves tell left from right, turned by their rotation about their centres.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameWindow.h"
#include "backend/gl/Png.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Widgets.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

bool blue(const uint8_t* p) { return p[2] > p[0] + 100; }
bool yellow(const uint8_t* p) { return p[0] > p[2] + 100 && p[1] > p[2] + 100; }

}  // namespace

TEST(TurnedPicture, ImageButtonAndPanelTurnTheirPictureCounterClockwise) {
  TempFolder tmp;
  const fs::path dir = tmp.path();
  fs::create_directories(dir / "pictures");
  PixelImage halves;  // left half blue, right half yellow
  halves.width = halves.height = 64;
  halves.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &halves.rgba[(y * 64 + x) * 4];
      const bool left = x < 32;
      p[0] = left ? 20 : 250;
      p[1] = left ? 40 : 230;
      p[2] = left ? 250 : 20;
      p[3] = 255;
    }
  ASSERT_TRUE(writePng((dir / "pictures" / "halves.png").string(), halves));

  Engine e;
  e.setResources(TextResources(dir.string()));
  // Centres at x = 200, 640, 1080, y = 360; each 200 x 200.
  e.addScene("fixture", [](Engine& en) {
    GameObject* canvas = en.create("Canvas");
    auto& image = en.create("Image", canvas)->add<Image>();
    image.picture = {"halves"};
    image.pos = {100, 260};
    image.size = {200, 200};
    image.rotation = 90;
    auto& button = en.create("Button", canvas)->add<Button>();
    button.picture = {"halves"};
    button.pos = {540, 260};
    button.size = {200, 200};
    button.rotation = 180;
    auto& panel = en.create("Panel", canvas)->add<Panel>();
    panel.picture = {"halves"};
    panel.pos = {980, 260};
    panel.size = {200, 200};
    panel.rotation = -90;
  });
  e.loadSceneNow(0);
  log::setQuiet(true);
  WindowOptions o;
  o.frames = 2;
  o.fixedStep = true;
  o.screenshot = (dir / "shot.png").string();
  int rc = runWindowed(e, o);
  log::setQuiet(false);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);
  PixelImage img;
  ASSERT_TRUE(readPng(o.screenshot, img));

  // A quarter turn counter-clockwise takes the right half to the top.
  EXPECT_TRUE(yellow(img.at(200, 300)));
  EXPECT_TRUE(blue(img.at(200, 420)));
  // Half a turn: left and right swap.
  EXPECT_TRUE(yellow(img.at(580, 360)));
  EXPECT_TRUE(blue(img.at(700, 360)));
  // A quarter turn clockwise takes the right half to the bottom.
  EXPECT_TRUE(blue(img.at(1080, 300)));
  EXPECT_TRUE(yellow(img.at(1080, 420)));
}
