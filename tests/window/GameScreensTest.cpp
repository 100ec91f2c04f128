// The game's own screens drawn offscreen and checked as a player would look at them:
// the menu over its sky-blue backdrop with its big play button, and the match with sky
// above, the player's kite where its camera puts it and the string below it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/GameWindow.h"
#include "backend/gl/Png.h"
#include "match/HelicopterController.h"
#include "platform/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Scenes.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb at(const PixelImage& img, Vec2 p) {
  int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
  int y = std::clamp(static_cast<int>(p.y), 0, img.height - 1);
  const uint8_t* px = img.at(x, y);
  return {px[0], px[1], px[2]};
}

bool isSky(Rgb c) { return c.b > c.r + 30 && c.b > 150; }

// Pixels within `radius` of p that are not sky.
int nonSkyAround(const PixelImage& img, Vec2 p, int radius) {
  int n = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) n += !isSky(at(img, {p.x + dx, p.y + dy}));
  return n;
}

// Where a world point lands in a 1280x720 view of the given camera.
Vec2 project(const Camera& cam, Vec3 world) {
  const Transform& t = cam.transform();
  Vec3 v = glm::inverse(t.rotation()) * (world - t.position());
  float focal = 360.0f / std::tan(cam.fieldOfView * 0.5f * kDeg2Rad);
  return {640 + v.x / v.z * focal, 360 - v.y / v.z * focal};
}

// Runs the game's scene `index` for `frames` frames in an offscreen window.
int shoot(Engine& e, int index, int frames, const std::string& path) {
  kites::registerScenes(e);
  e.loadSceneNow(index);
  WindowOptions o;
  o.frames = frames;
  o.fixedStep = true;
  o.screenshot = path;
  return runWindowed(e, o);
}

}  // namespace

TEST(GameScreens, MenuShowsItsPanelsOverTheSky) {
  Engine e;
  e.store().setInt(kites::prefs::key::kLogin, 1);
  e.store().setString(kites::prefs::key::kPlayerName, "Kiran");
  TempFolder tmp;
  const std::string path = (tmp / "menu.png").string();
  int rc = shoot(e, kites::kMenuScene, 5, path);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);
  PixelImage img;
  ASSERT_TRUE(readPng(path, img));

  GameObject* play = e.findByPath("GamePlayPress");
  ASSERT_NE(play, nullptr);
  auto* b = play->get<Button>();
  Vec2 centre = b->canvasPos() + b->size * 0.5f;
  Rgb c = at(img, centre + Vec2(0, b->size.y * 0.25f));  // below the caption
  EXPECT_GT(c.r, c.b + 80) << "the play button's orange";
  // Between the side buttons and the title the menu's backdrop shows.
  EXPECT_TRUE(isSky(at(img, {400, 250})));
}

TEST(GameScreens, MatchShowsSkyKiteAndString) {
  Engine e;
  e.store().setInt(kites::prefs::key::kTutorialWatched, 1);
  TempFolder tmp;
  const std::string path = (tmp / "match.png").string();
  int rc = shoot(e, kites::kPlayScene, 10, path);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);
  PixelImage img;
  ASSERT_TRUE(readPng(path, img));

  Camera* cam = nullptr;
  for (Camera* c : e.findObjectsOfType<Camera>())
    if (c->isActiveAndEnabled() && (!cam || c->depth > cam->depth)) cam = c;
  ASSERT_NE(cam, nullptr);
  GameObject* kite = e.findByPath("PlayerKite");
  ASSERT_NE(kite, nullptr);
  auto* heli = kite->get<HelicopterController>();
  ASSERT_NE(heli, nullptr);

  // Sky above the kite, clear of the interface along the top.
  EXPECT_TRUE(isSky(at(img, {640, 200})));
  EXPECT_TRUE(isSky(at(img, {900, 180})));

  Vec2 k = project(*cam, kite->transform().position());
  ASSERT_TRUE(k.x > 0 && k.x < 1280 && k.y > 0 && k.y < 720) << "kite on screen";
  EXPECT_GT(nonSkyAround(img, k, 12), 60) << "the kite's picture at " << k.x << "," << k.y;

  // A sixth of the way from the kite point down its string to the anchor, in the sky.
  Vec3 kp = heli->KitePoint->position();
  Vec3 anchor = heli->RopePoint->position();
  Vec2 s = project(*cam, kp + (anchor - kp) / 6.0f);
  EXPECT_GT(nonSkyAround(img, s, 4), 0) << "the string at " << s.x << "," << s.y;
  // And a patch of plain sky well to one side of it, square to the string on screen.
  Vec2 along = project(*cam, anchor) - project(*cam, kp);
  Vec2 side = Vec2(-along.y, along.x) * (60.0f / std::max(1.0f, glm::length(along)));
  EXPECT_TRUE(nonSkyAround(img, s + side, 3) == 0 || nonSkyAround(img, s - side, 3) == 0)
      << "sky beside the string at " << s.x << "," << s.y << " (" << side.x << "," << side.y << ")";
}
