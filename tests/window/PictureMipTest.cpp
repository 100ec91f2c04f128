// Pictures' mip chains, made on the CPU as they load, and the window's first-frame line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "backend/gl/PictureCache.h"
#include "backend/gl/Png.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Widgets.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Takes the values row by row and needs w * h of them, which it does not check. Each becomes an
// opaque pixel with equal red, green and blue.
PixelImage grey(int w, int h, std::vector<uint8_t> values) {
  PixelImage img;
  img.width = w;
  img.height = h;
  for (uint8_t v : values) img.rgba.insert(img.rgba.end(), {v, v, v, 255});
  return img;
}

}  // namespace

TEST(PictureMips, HalvingAveragesEachBlockAndKeepsASideOfOnePixel) {
  struct Case {
    PixelImage in;
    int w, h;
    std::vector<uint8_t> out;
  };
  // In the first case the left block is 0, 255, 255, 0, whose mean 127.5 rounds up to 128, and the
  // right one is 10, 20, 30, 40, giving 25. A side of one pixel averages pairs: 200 and 255 give
  // 228.
  const Case cases[] = {
      {grey(4, 2, {0, 255, 10, 20, 255, 0, 30, 40}), 2, 1, {128, 25}},
      {grey(1, 4, {0, 100, 200, 255}), 1, 2, {50, 228}},
      {grey(2, 1, {1, 2}), 1, 1, {2}},                            // rounds to nearest
      {grey(3, 3, {8, 8, 99, 8, 8, 99, 99, 99, 99}), 1, 1, {8}},  // an odd last row and column drop
      {grey(1, 1, {77}), 1, 1, {77}},
  };
  for (const Case& c : cases) {
    PixelImage half = halvedPicture(c.in);
    ASSERT_EQ(half.width, c.w);
    ASSERT_EQ(half.height, c.h);
    for (size_t i = 0; i < c.out.size(); ++i) {
      EXPECT_EQ(half.rgba[i * 4], c.out[i]) << c.in.width << "x" << c.in.height << " pixel " << i;
      EXPECT_EQ(half.rgba[i * 4 + 3], 255);
    }
  }
}

// A one-pixel checker drawn at a ninth of its size must show its mean grey everywhere,
// as a mip chain gives it; sampled from the full picture it would flicker black and white.
TEST(PictureMips, AFineCheckerDrawnSmallShowsItsMeanGreyAndTheFirstFrameIsLogged) {
  // Declared before the engine, so the folder is removed only after the engine is gone.
  TempFolder tmp;
  const fs::path dir = tmp.path();
  fs::create_directories(dir / "pictures");
  PixelImage checker;
  checker.width = checker.height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Every two-by-two block holds two black and two white pixels, so the first halving already
      // gives an even 128.
      uint8_t v = (x + y) % 2 ? 255 : 0;
      checker.rgba.insert(checker.rgba.end(), {v, v, v, 255});
    }
  ASSERT_TRUE(writePng((dir / "pictures" / "checker.png").string(), checker));

  Engine e;
  e.setResources(TextResources(dir.string()));
  e.addScene("fixture", [](Engine& en) {
    GameObject* canvas = en.create("Canvas");
    auto& back = en.create("Back", canvas)->add<Panel>();
    back.pos = {0, 0};
    back.size = {1280, 720};
    // Red has no green in it, so a checker that failed to draw would miss the expected grey.
    back.color = Color::rgb(0xff0000);
    auto& im = en.create("Checker", canvas)->add<Image>();
    im.pos = {600, 320};
    im.size = {28, 28};  // 7 window pixels
    im.picture = {"checker"};
  });
  e.loadSceneNow(0);
  std::vector<std::string> firstFrameLines;
  // The sink refers to a local vector, so it is taken off right after the run, before the skip or
  // an assertion can return.
  log::setSink([&](log::Level, const std::string& line) {
    if (line.find("first frame drawn after ") != std::string::npos) firstFrameLines.push_back(line);
  });
  WindowOptions o;
  o.width = 320;
  o.height = 180;
  o.fixedStep = true;
  o.frames = 3;
  o.screenshot = (dir / "shot.png").string();
  int rc = runWindowed(e, o);
  log::setSink({});
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);
  // Three frames are drawn, yet the line may appear only once.
  EXPECT_EQ(firstFrameLines.size(), 1u);
  PixelImage shot;
  ASSERT_TRUE(readPng((dir / "shot.png").string(), shot));
  // The canvas is 1280 wide and the window 320, so positions shrink by four: the picture covers x
  // 150 to 156 and y 80 to 86. Leaving out a pixel at each edge avoids blending with the red.
  for (int y = 81; y <= 85; ++y)
    for (int x = 151; x <= 155; ++x) {
      const uint8_t* p = shot.at(x, y);
      EXPECT_NEAR(p[0], 128, 30) << x << "," << y;
      EXPECT_NEAR(p[1], 128, 30) << x << "," << y;
    }
}
