// The interface drawn offscreen: widgets share draw calls, yet what is laid over
// something still hides it and what lies beside it still shows; frame pictures keep
// their look however their pieces are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameWindow.h"
#include "backend/gl/Png.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Widgets.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

bool white(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool green(const uint8_t* p) { return p[1] > 150 && p[0] < 80 && p[2] < 80; }
bool blue(const uint8_t* p) { return p[2] > 150 && p[0] < 80 && p[1] < 80; }
bool red(const uint8_t* p) { return p[0] > 200 && p[2] < 60; }

// Pixels of the rectangle [x0, x1) x [y0, y1) that pass `test`.
template <class Test>
int count(const PixelImage& img, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(img.at(x, y));
  return n;
}

// Draws the scene that `build` makes in an offscreen 1280x720 window, with the game's
// fonts and `pictures` in its data folder; false when no GL context can be made here.
bool shoot(const std::function<void(Engine&)>& build, PixelImage& img,
           const std::vector<std::pair<std::string, PixelImage>>& pictures = {}) {
  TempFolder tmp;
  const fs::path dir = tmp.path();
  fs::create_directories(dir / "pictures");
  fs::copy(fs::path(KITES_REPO_DIR) / "data" / "fonts", dir / "fonts");
  for (const auto& [name, pic] : pictures)
    EXPECT_TRUE(writePng((dir / "pictures" / (name + ".png")).string(), pic));
  Engine e;
  e.setResources(TextResources(dir.string()));
  e.addScene("fixture", build);
  e.loadSceneNow(0);
  log::setQuiet(true);
  WindowOptions o;
  o.frames = 2;
  o.fixedStep = true;
  o.screenshot = (dir / "shot.png").string();
  int rc = runWindowed(e, o);
  log::setQuiet(false);
  bool shot = rc == 0 && readPng(o.screenshot, img);
  EXPECT_TRUE(rc == 0 || rc == kNoWindowExitCode) << "exit status " << rc;
  return shot;
}

}  // namespace

TEST(InterfaceDrawing, APanelOverACaptionHidesItWhileItsNeighboursShow) {
  auto scene = [](Engine& en) {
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
  };
  PixelImage img;
  if (!shoot(scene, img)) GTEST_SKIP() << "no OpenGL context can be created on this machine";

  // The first caption's letters show left of the panel and never on it.
  EXPECT_GT(count(img, 120, 120, 300, 220, white), 100);
  EXPECT_EQ(count(img, 310, 120, 410, 220, white), 0);
  EXPECT_GT(count(img, 310, 120, 410, 220, green), 8000);
  // The panel's own text is on it, and the neighbour's caption beside it.
  EXPECT_GT(count(img, 420, 120, 640, 220, blue), 100);
  EXPECT_GT(count(img, 780, 120, 1140, 220, white), 100);
}

TEST(InterfaceDrawing, FramePicturesKeepTheirStripesAndTheirHalves) {
  // "panel_stripes": red rows above, blue below, each row one colour; "panel_halves":
  // red on the left, blue on the right, so its middle is not plain stripes.
  auto picture = [](bool stripes) {
    PixelImage p;
    p.width = p.height = 100;
    p.rgba.resize(100 * 100 * 4);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        bool first = stripes ? y < 50 : x < 50;
        uint8_t* px = &p.rgba[(y * 100 + x) * 4];
        px[0] = first ? 250 : 10;
        px[1] = 10;
        px[2] = first ? 10 : 250;
        px[3] = 255;
      }
    return p;
  };
  auto scene = [](Engine& en) {
    GameObject* canvas = en.create("Canvas");
    auto panel = [&](const char* name, float x, Color tint) {
      auto& p = en.create(name, canvas)->add<Panel>();
      p.picture = {name};
      p.color = tint;
      p.pos = {x, 200};
      p.size = {400, 300};
    };
    panel("panel_stripes", 100, {1, 1, 1, 1});
    panel("panel_halves", 700, {1, 1, 1, 1});
  };
  PixelImage img;
  if (!shoot(scene, img, {{"panel_stripes", picture(true)}, {"panel_halves", picture(false)}}))
    GTEST_SKIP() << "no OpenGL context can be created on this machine";

  // Down the striped one's middle column: red above its middle, blue below.
  for (int y : {215, 260, 320}) EXPECT_TRUE(red(img.at(300, y))) << "y " << y;
  for (int y : {380, 440, 485}) EXPECT_TRUE(blue(img.at(300, y))) << "y " << y;
  // The other keeps its halves.
  EXPECT_TRUE(red(img.at(800, 350)));
  EXPECT_TRUE(blue(img.at(1000, 350)));
}

// A turned label turns its text about the box's centre; a word too wide for its box is
// shrunk onto one line rather than cut in two.
TEST(InterfaceDrawing, ALabelTurnsItsTextAndShrinksAWordRatherThanCutIt) {
  auto scene = [](Engine& en) {
    GameObject* canvas = en.create("Canvas");
    auto& back = en.create("Back", canvas)->add<Panel>();
    back.color = {0, 0, 0, 1};
    back.pos = {0, 0};
    back.size = {1280, 720};
    auto label = [&](const char* name, const char* text, Vec2 pos, Vec2 size, float font,
                     float turn) {
      auto& l = en.create(name, canvas)->add<Label>();
      l.text = text;
      l.fontSize = font;
      l.pos = pos;
      l.size = size;
      l.rotation = turn;
      l.outline = false;
    };
    label("Turned", "MMMMMMMM", {100, 335}, {400, 50}, 40, 90);  // centre (300, 360)
    label("Long", "NOUVEAU", {800, 333}, {124, 54}, 46, 0);      // centre (862, 360)
  };
  PixelImage img;
  if (!shoot(scene, img)) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  // Bounds of the white ink in [x0, x1) x [y0, y1).
  auto ink = [&](int x0, int y0, int x1, int y1) {
    int l = x1, t = y1, r = x0 - 1, b = y0 - 1;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (white(img.at(x, y)))
          l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    return std::array<int, 4>{l, t, r, b};
  };
  auto [tl, tt, tr, tb] = ink(0, 0, 640, 720);
  ASSERT_LE(tl, tr) << "the turned label drew nothing";
  EXPECT_GT(tb - tt, 3 * (tr - tl)) << "a quarter turn stands the line of text upright";
  EXPECT_NEAR((tt + tb) / 2, 360, 6);
  EXPECT_NEAR((tl + tr) / 2, 300, 6);

  auto [ll, lt, lr, lb] = ink(640, 0, 1280, 720);
  ASSERT_LE(ll, lr) << "the long word drew nothing";
  EXPECT_LT(lb - lt, 40) << "one line: the word is not cut into two";
  EXPECT_LE(lr - ll, 126);
}
