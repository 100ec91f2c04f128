// The windowed game drawn offscreen: a fixture scene rendered to a PNG and checked
// where its parts must be, plus screenshots on request and quitting from the game.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "backend/gl/Png.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Widgets.h"
#include "support/TempFolder.h"
#include "support/TitleAndButton.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A data folder of its own, with a picture whose halves tell left from right.
struct TempData {
  // Must stay declared before dir, which is initialised from it: members are set up in the order
  // they are declared.
  TempFolder tmp;
  const fs::path dir = tmp.path();
  TempData() {
    fs::create_directories(dir / "pictures");
    PixelImage halves;
    halves.width = halves.height = 64;
    halves.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Four bytes a pixel, row after row: the pixel at x = 32, y = 1 starts at byte (64 + 32) *
        // 4 = 384 and is the first yellow one of its row.
        uint8_t* p = &halves.rgba[(y * 64 + x) * 4];
        bool left = x < 32;
        p[0] = left ? 20 : 250;
        p[1] = left ? 40 : 230;
        p[2] = left ? 250 : 20;
        p[3] = 255;
      }
    writePng((dir / "pictures" / "halves.png").string(), halves);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
};

constexpr float kFocalPx = 360.0f / 0.57735027f;  // 720 px high, 60 degrees: 360 / tan(30)

// Where a world point lands for the fixture camera at (0, 5, -10) looking along +z.
Vec2 project(Vec3 p) {
  // The camera stands at z = -10, so this is the depth before it, and p.z must be above -10. The
  // result is in pixels of a 1280 x 720 frame, with y growing downwards. For (-3, 5, -1) the depth
  // is 9, so x = 640 - 3 / 9 * 623.5, about 432, and y = 360.
  float z = p.z + 10;
  return {640 + p.x / z * kFocalPx, 360 - (p.y - 5) / z * kFocalPx};
}

void buildFixture(Engine& e) {
  GameObject* cam = e.create("Camera");
  cam->transform().setPosition({0, 5, -10});
  cam->add<Camera>().clearColor = Color::rgb(0x3070ff);
  GameObject* sun = e.create("Sun");
  sun->transform().setRotation(euler(50, -30, 0));
  sun->add<Light>();

  GameObject* cube = e.create("Cube");
  // Two units wide about z = 0, so the face towards the camera lies at z = -1, where the tests
  // look for its colour.
  cube->transform().setPosition({-3, 5, 0});
  cube->transform().setLocalScale({2, 2, 2});
  cube->add<MeshRenderer>().materials.push_back(makeMaterial("red", Color::rgb(0xe02020)));

  GameObject* kite = e.create("Kite");
  kite->transform().setPosition({3, 5, 0});
  // The picture hangs on a child and takes its place from the parent at x = 3. Being 3 wide it
  // spans x = 1.5 to 4.5, so the samples at x = 2 and x = 4 fall one in each half.
  auto& sprite = e.create("Picture", kite)->add<SpriteRenderer>();
  sprite.picture = {"halves"};
  sprite.size = {3, 3};

  GameObject* lost = e.create("Lost");
  lost->transform().setPosition({0, 8, 0});
  auto& missing = lost->add<SpriteRenderer>();
  // No such file is written by TempData. What is drawn in its place, and how often the loss is
  // logged, is checked by the first test.
  missing.picture = {"nothere"};
  missing.size = {2, 2};

  // A string segment far away: still at least a pixel or two wide.
  GameObject* seg = e.create("Segment");
  // At depth 410 a thickness of 0.05 comes to 0.05 / 410 * 623.5, about 0.08 of a pixel, which
  // would hardly show without the widening that thinLine asks for. Its length of 100 still covers
  // about 152 pixels.
  seg->transform().setPosition({0, 65, 400});
  seg->transform().setLocalScale({100, 0.05f, 0.05f});
  auto& line = seg->add<MeshRenderer>();
  line.thinLine = true;
  line.materials.push_back(makeMaterial("string", Color::rgb(0x000000)));

  addTitleAndButton(e);
}

struct Rgb {
  int r, g, b;
};
Rgb at(const PixelImage& img, Vec2 p) {
  // The casts cut the fraction off, and nothing here checks the range, so the point must lie
  // inside the image.
  const uint8_t* px = img.at(static_cast<int>(p.x), static_cast<int>(p.y));
  return {px[0], px[1], px[2]};
}

}  // namespace

TEST(Window, FixtureSceneDrawsSkyMeshPictureStringAndInterface) {
  TempData data;
  Engine e;
  e.setResources(TextResources(data.dir.string()));
  e.addScene("fixture", buildFixture);
  e.loadSceneNow(0);
  std::vector<std::string> errors;
  // The sink holds a reference to errors, so it is taken off again right after the run, before any
  // return or failed assertion can leave the test.
  log::setSink([&](log::Level level, const std::string& line) {
    if (level == log::Level::kError) errors.push_back(line);
  });
  WindowOptions o;
  o.frames = 3;
  o.fixedStep = true;
  o.screenshot = data.path("shot.png");
  int rc = runWindowed(e, o);
  log::setSink({});
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);

  PixelImage img;
  ASSERT_TRUE(readPng(o.screenshot, img));
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);

  Rgb sky = at(img, {640, 4});
  EXPECT_GT(sky.b, sky.r + 40) << "sky at the top is blue";
  EXPECT_GT(sky.b, sky.g);

  Rgb cube = at(img, project({-3, 5, -1}));  // the face towards the camera
  EXPECT_GT(cube.r, 120);
  EXPECT_LT(cube.g, cube.r / 2);
  EXPECT_LT(cube.b, cube.r / 2);

  // Not mirrored: the picture's left half (blue) shows on the left.
  Rgb left = at(img, project({2.0f, 5, 0})), right = at(img, project({4.0f, 5, 0}));
  EXPECT_GT(left.b, left.r + 100) << "left half of the picture";
  EXPECT_GT(right.r, right.b + 100) << "right half of the picture";
  EXPECT_GT(right.g, right.b + 100);

  Rgb placeholder = at(img, project({-0.5f, 8.5f, 0}));
  EXPECT_GT(placeholder.r, 150);
  EXPECT_GT(placeholder.b, 150);
  EXPECT_LT(placeholder.g, 90);
  // The missing picture is in view for all three frames, so a line logged per frame would be
  // counted three times.
  int missingLines = 0;
  for (const std::string& line : errors) missingLines += line.find("nothere") != std::string::npos;
  EXPECT_EQ(missingLines, 1) << "one error line for a missing picture";

  Vec2 l = project({0, 65, 400});
  int darkest = 255;
  // The segment's middle projects to y = 268.8, so rows 265 to 271 are searched, which leaves room
  // for rounding and for the line's width. The darkest one counts: the clear colour averages 138,
  // so a value below 110 needs some of the black string.
  for (int y = static_cast<int>(l.y) - 3; y <= static_cast<int>(l.y) + 3; ++y) {
    Rgb c = at(img, {l.x, static_cast<float>(y)});
    darkest = std::min(darkest, (c.r + c.g + c.b) / 3);
  }
  EXPECT_LT(darkest, 110) << "a far string segment stays visible";

  // Counts the nearly white pixels in a box of 400 x 60 where the label stands. The test asks for
  // enough of them to be letters and does not depend on their exact shapes.
  int whiteText = 0;
  for (int y = 20; y < 80; ++y)
    for (int x = 20; x < 420; ++x) {
      Rgb c = at(img, {static_cast<float>(x), static_cast<float>(y)});
      whiteText += c.r > 225 && c.g > 225 && c.b > 225;
    }
  EXPECT_GT(whiteText, 200) << "the label's letters";

  Rgb button = at(img, {1012, 612});
  EXPECT_GT(button.g, button.r + 60) << "the button's colour";
  EXPECT_GT(button.g, button.b + 60);
}

TEST(Window, ScreenshotOnRequestAndQuitFromTheGame) {
  EXPECT_FALSE(requestScreenshot("/tmp/never.png")) << "no window open";
  TempData data;
  Engine e;
  e.setResources(TextResources(data.dir.string()));
  e.addScene("fixture", buildFixture);
  e.loadSceneNow(0);
  bool accepted = false;
  WindowOptions o;
  o.width = 320;
  o.height = 180;
  o.fixedStep = true;
  o.perFrame = [&](Engine& en, int64_t frame) {
    // Asked for in frame 1, two frames before the quit, so the picture is written while the game
    // still runs and not as part of its ending.
    if (frame == 1) accepted = requestScreenshot(data.path("asked.png"));
    if (frame == 3) en.quit();
  };
  int rc = runWindowed(e, o);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);
  EXPECT_TRUE(accepted);
  // Frames count from 0, so a quit asked for in frame 3 is seen after frames 0, 1, 2 and 3. That
  // frame is finished, not cut off.
  EXPECT_EQ(e.frameCount(), 4) << "the frame that asked to quit is the last";
  PixelImage img;
  ASSERT_TRUE(readPng(data.path("asked.png"), img));
  EXPECT_EQ(img.width, 320);
  EXPECT_EQ(img.height, 180);
  // The window is gone: the engine is back on headless services.
  EXPECT_FALSE(requestScreenshot(data.path("late.png")));
  EXPECT_NE(dynamic_cast<HeadlessDevice*>(&e.device()), nullptr);
}

TEST(Window, AScreenshotThatCannotBeWrittenIsAFailure) {
  TempData data;
  struct Case {
    const char* name;
    std::string path;
    // The largest size, in bytes, to which this process may grow a file during the run. At 4096
    // the write of the picture starts well and then fails part of the way.
    rlim_t sizeLimit;  // a full disk cuts the file short
  };
  const Case cases[] = {
      {"missing folder", data.path("nowhere/shot.png"), RLIM_INFINITY},
      {"disk full", data.path("cut.png"), 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.setResources(TextResources(data.dir.string()));
    e.addScene("fixture", buildFixture);
    e.loadSceneNow(0);
    std::vector<std::string> errors;
    log::setSink([&](log::Level level, const std::string& line) {
      if (level == log::Level::kError) errors.push_back(line);
    });
    WindowOptions o;
    o.frames = 2;
    o.fixedStep = true;
    o.screenshot = c.path;
    // The limit holds for the whole process, so the old one is kept and put back right after the
    // run. Otherwise later tests would fail in their own writes.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // the write returns an error instead, and that error is what this test is about.
    auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard one stays as it was, so a process without special
    // rights can raise the soft limit again afterwards.
    limited.rlim_cur = c.sizeLimit;
    setrlimit(RLIMIT_FSIZE, &limited);
    int rc = runWindowed(e, o);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);
    log::setSink({});
    if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
    // The frames themselves ran, yet the run must report failure: a caller that asked for a
    // screenshot learns from the exit code that there is none.
    EXPECT_EQ(rc, 1);
    int shotErrors = 0;
    // The line must name the file asked for, and there must be exactly one of them.
    for (const std::string& line : errors) shotErrors += line.find(c.path) != std::string::npos;
    EXPECT_EQ(shotErrors, 1);
    EXPECT_FALSE(fs::exists(c.path));
    // Not only must the asked-for name be absent: no half-written file with ".tmp" in its name may
    // stay in the folder either.
    for (const auto& f : fs::directory_iterator(data.dir))
      EXPECT_EQ(f.path().filename().string().find(".tmp"), std::string::npos) << f.path();
  }
}

namespace {

// A square facing the camera, in two halves: part 0 on the left, part 1 on the right.
Mesh halvesMesh(bool leftHalf) {
  MeshBuilder m("halves");
  // Each rectangle is given by its centre and its half extents: centre x = -0.25 with half width
  // 0.25 covers -0.5 to 0, the left half. The right one covers 0 to 0.5.
  const Vec3 facing{0, 0, -1}, up{0, 0.5f, 0}, quarter{0.25f, 0, 0};
  // Without the left half, the right one is the first part begun and so becomes part 0. This is
  // why it changes from the second material to the first after the replacement.
  if (leftHalf) {
    m.beginPart();
    m.rect(-quarter, quarter, up, facing);
    m.endPart();
  }
  m.beginPart();
  m.rect(quarter, quarter, up, facing);
  m.endPart();
  return m.finish(false);
}

// The wanted channel must lead the others by a margin, not match a value, since light and shading
// change the exact colour. The blue clear colour passes neither check.
bool reddish(Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }
bool greenish(Rgb c) { return c.g > c.r + 60 && c.g > c.b + 40; }

}  // namespace

// The game hands its own shapes to the renderer: each part takes its material, and a
// mesh replaced during play is drawn as the new one.
TEST(Window, MeshesGivenAsDataDrawPerPartAndFollowAReplacement) {
  TempData data;
  Engine e;
  e.setResources(TextResources(data.dir.string()));
  // Filled in when the scene is built and used from perFrame to swap the mesh, so it is good only
  // while that scene's object lives.
  MeshRenderer* square = nullptr;
  e.addScene("meshes", [&](Engine& en) {
    GameObject* cam = en.create("Camera");
    cam->transform().setPosition({0, 5, -10});
    cam->add<Camera>().clearColor = Color::rgb(0x3070ff);
    GameObject* o = en.create("Square");
    o->transform().setPosition({0, 5, 0});
    o->transform().setLocalScale({4, 4, 4});
    square = &o->add<MeshRenderer>();
    square->mesh = halvesMesh(true);
    square->materials = {makeMaterial("red", Color::rgb(0xe02020)),
                         makeMaterial("green", Color::rgb(0x20e020))};
  });
  e.loadSceneNow(0);
  WindowOptions o;
  o.frames = 4;
  o.fixedStep = true;
  o.screenshot = data.path("after.png");
  o.perFrame = [&](Engine&, int64_t frame) {
    // The order matters: the first picture is asked for one frame before the swap, so it shows the
    // old mesh, while the run's own screenshot shows the new one.
    if (frame == 1) requestScreenshot(data.path("before.png"));
    if (frame == 2) {
      square->mesh = halvesMesh(false);  // the old mesh dies here
    }
  };
  int rc = runWindowed(e, o);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);

  // Scaled by 4, the square spans x = -2 to 2, so x = -1 and x = 1 are the middles of its halves.
  const Vec2 left = project({-1, 5, 0}), right = project({1, 5, 0});
  PixelImage before, after;
  ASSERT_TRUE(readPng(data.path("before.png"), before));
  ASSERT_TRUE(readPng(data.path("after.png"), after));
  EXPECT_TRUE(reddish(at(before, left))) << "part 0 takes material 0";
  EXPECT_TRUE(greenish(at(before, right))) << "part 1 takes material 1";
  EXPECT_FALSE(reddish(at(after, left))) << "the left half went with the old mesh";
  EXPECT_TRUE(reddish(at(after, right))) << "the new mesh's only part takes material 0";
}

// What the view leaves out because it cannot show: a box behind a wall and the ground
// under a slab the eye looks down on. What shows beside them must still be drawn.
TEST(Window, HiddenMeshesAndGroundAreLeftOutButWhatShowsBesideThemIsDrawn) {
  TempData data;
  Engine e;
  e.setResources(TextResources(data.dir.string()));
  e.addScene("cover", [](Engine& en) {
    GameObject* cam = en.create("Camera");
    cam->transform().setPosition({0, 5, -10});
    cam->add<Camera>().clearColor = Color::rgb(0x3070ff);
    auto box = [&](const char* name, Vec3 at, Vec3 size, Color c) {
      GameObject* o = en.create(name);
      o->transform().setPosition(at);
      o->transform().setLocalScale(size);
      o->add<MeshRenderer>().materials.push_back(makeMaterial(name, c));
    };
    // Its right side is at x = -1. Seen from the eye, the back edge there, at depth 10.5, hides
    // all that lies further left than -1 / 10.5 of its own depth.
    box("wall", {-4, 6, 0}, {6, 4, 1}, Color::rgb(0xe02020));
    // Its rightmost line of sight is -3 / 23 = -0.13, left of the wall's edge at -0.095, and it
    // also lies within the wall's height. The wall covers it whole.
    box("behind", {-4, 6, 12}, {2, 2, 2}, Color::rgb(0x2020e0));
    // Spans x = -3 to 1 with its front at depth 21.5, where the wall's edge falls at about x =
    // -2.05. It is covered in part only, so it must not be left out with the box behind.
    box("poking out", {-1, 6, 12}, {4, 1, 1}, Color::rgb(0x20e020));
    // Spans x = -40 to 1, and its top is at -0.075 + 0.125 = 0.05, just above the ground. The two
    // samples at z = 20 lie on either side of the edge at x = 1.
    box("slab", {-19.5f, -0.075f, 15}, {41, 0.25f, 90}, Color::rgb(0x808080));
  });
  e.loadSceneNow(0);
  WindowOptions o;
  o.frames = 3;
  o.fixedStep = true;
  o.screenshot = data.path("shot.png");
  int rc = runWindowed(e, o);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);
  PixelImage img;
  ASSERT_TRUE(readPng(o.screenshot, img));
  EXPECT_TRUE(reddish(at(img, project({-4, 6, -0.5f})))) << "the wall, not what is behind it";
  EXPECT_TRUE(greenish(at(img, project({0.5f, 6, 11.5f})))) << "the end that pokes out";
  const Rgb slab = at(img, project({-3, 0.05f, 20}));
  // The slab is grey, so green does not lead blue there, as it does on the grass sampled next.
  EXPECT_LE(slab.g, slab.b) << "the slab, not grass";
  const Rgb grass = at(img, project({2, 0, 20}));
  EXPECT_GT(grass.g, grass.b + 30) << "the ground just past the slab's edge";
}

// Meshes that have stood still for a while, as the town does: one that then moves,
// changes colour or goes away shows so, and the ones left still stay.
TEST(Window, StillMeshesFollowAMoveARecolourAndARemoval) {
  TempData data;
  Engine e;
  e.setResources(TextResources(data.dir.string()));
  GameObject *mover = nullptr, *gone = nullptr;
  // Kept here as well as by the mover's renderer. Its colour is later changed through this
  // reference, so the renderer's list of materials stays the same and only the material's content
  // tells of the change.
  MaterialRef paint = makeMaterial("paint", Color::rgb(0xe02020));
  e.addScene("still", [&](Engine& en) {
    GameObject* cam = en.create("Camera");
    cam->transform().setPosition({0, 5, -10});
    cam->add<Camera>().clearColor = Color::rgb(0x3070ff);
    en.create("Sun")->add<Light>();
    auto cube = [&](const char* name, Vec3 at, MaterialRef look) {
      GameObject* o = en.create(name);
      o->transform().setPosition(at);
      o->transform().setLocalScale({1.5f, 1.5f, 1.5f});
      o->add<MeshRenderer>().materials = {std::move(look)};
      return o;
    };
    cube("Stays", {-3, 5, 0}, makeMaterial("red", Color::rgb(0xe02020)));
    mover = cube("Mover", {0, 5, 0}, paint);
    gone = cube("Gone", {0, 7.5f, 0}, makeMaterial("red", Color::rgb(0xe02020)));
  });
  e.loadSceneNow(0);
  WindowOptions o;
  o.frames = 12;
  o.fixedStep = true;
  o.screenshot = data.path("after.png");
  o.perFrame = [&](Engine& en, int64_t frame) {
    // Eight frames pass with nothing touched before this picture, so the meshes count as still by
    // the time of the changes. Frame 9 makes all three changes at once, and frames 10 and 11
    // follow before the run ends.
    if (frame == 8) requestScreenshot(data.path("before.png"));
    if (frame == 9) {
      mover->transform().setPosition({3, 5, 0});
      paint->color = Color::rgb(0x20e020);
      // The pointer must not be used after this; the checks below look only at pixels.
      en.destroy(gone);
    }
  };
  int rc = runWindowed(e, o);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);

  PixelImage before, after;
  ASSERT_TRUE(readPng(data.path("before.png"), before));
  ASSERT_TRUE(readPng(data.path("after.png"), after));
  // The cubes are 1.5 wide about z = 0, so z = -0.75 is the middle of the face towards the camera.
  const Vec2 stays = project({-3, 5, -0.75f}), from = project({0, 5, -0.75f}),
             to = project({3, 5, -0.75f}), goneAt = project({0, 7.5f, -0.75f});
  EXPECT_TRUE(reddish(at(before, stays)));
  EXPECT_TRUE(reddish(at(before, from)));
  EXPECT_TRUE(reddish(at(before, goneAt)));
  EXPECT_TRUE(reddish(at(after, stays))) << "the still one stays";
  EXPECT_FALSE(reddish(at(after, from))) << "the moved one left its place";
  EXPECT_TRUE(greenish(at(after, to))) << "and shows at the new one in its new colour";
  EXPECT_FALSE(reddish(at(after, goneAt))) << "the removed one is gone";
}

namespace {

// Set by its object's first start, so a draw can tell whether the object has started.
class StartProbe : public Component {
 public:
  // Stays false from the creation of the object until onStart, which is the span in which a draw
  // would show a newcomer unready.
  bool started = false;
  void onStart() override { started = true; }
};

}  // namespace

// The frame in which a scene load takes effect is not drawn: its newcomers have not
// started, so their texts and poses are not set yet. The last frame of a run is.
TEST(Window, TheFrameOfASceneLoadIsNotDrawnButTheRunsLastFrameIs) {
  TempData data;
  Engine e;
  e.setResources(TextResources(data.dir.string()));
  e.addScene("first", buildFixture);
  e.addScene("second", [](Engine& en) {
    buildFixture(en);
    en.create("Probe")->add<StartProbe>();
  });
  e.loadSceneNow(0);
  int drawn = 0, drawnUnstarted = 0;
  // Written by perFrame and read by the draw hook, so each draw is noted under the number of the
  // frame it belongs to.
  int64_t frame = 0;
  std::vector<int64_t> drawnFrames;
  e.drawHook = [&](Engine& en) {  // runs after the window's own drawing, when it draws
    ++drawn;
    drawnFrames.push_back(frame);
    // The first scene has no probe, so the search gives null and nothing is counted until the
    // second scene is in place.
    if (auto* p = en.findObjectOfType<StartProbe>(); p && !p->started) ++drawnUnstarted;
  };
  WindowOptions o;
  o.width = 320;
  o.height = 180;
  o.fixedStep = true;
  o.frames = 8;
  o.screenshot = data.path("last.png");
  o.perFrame = [&](Engine& en, int64_t f) {
    frame = f;
    // Frame 2 tests the rule and frame 7 its exception. The load in frame 7 brings a fresh probe,
    // which is drawn before it starts, and that makes the single unstarted draw.
    if (f == 2 || f == 7) en.loadScene(1);  // frame 7 is the run's last
  };
  int rc = runWindowed(e, o);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(drawnUnstarted, 1) << "only the last frame, drawn for its screenshot";
  // Only 2 is missing from the list: 3 is drawn again because the newcomers have started by then.
  EXPECT_EQ(drawnFrames, (std::vector<int64_t>{0, 1, 3, 4, 5, 6, 7}));
  PixelImage img;
  EXPECT_TRUE(readPng(data.path("last.png"), img));
}

namespace {

// The game's own window, counting the frames it shows.
class CountingWindow : public Window {
 public:
  // Takes over the real window. The other calls are handed straight on to it, so the game runs as
  // it would without the wrapper.
  explicit CountingWindow(std::unique_ptr<Window> inner) : inner_(std::move(inner)) {}
  Vec2 size() const override { return inner_->size(); }
  Vec2 pixels() const override { return inner_->pixels(); }
  void pollEvents(const std::function<bool(const WindowEvent&)>& handle) override {
    inner_->pollEvents(handle);
  }
  void setTextInput(bool on) override { inner_->setTextInput(on); }
  bool startInterfaceInput() override { return inner_->startInterfaceInput(); }
  void stopInterfaceInput() override { inner_->stopInterfaceInput(); }
  void newInterfaceFrame() override { inner_->newInterfaceFrame(); }
  void present() override {
    // Counts the calls made through this wrapper. One that the inner window made on itself would
    // go past it.
    ++presented;
    inner_->present();
  }
  void waitForEvent(int ms) override { inner_->waitForEvent(ms); }
  void sleep(int ms) override { inner_->sleep(ms); }
  int runFrames(std::function<bool()> frame, std::function<int()> finish) override {
    return inner_->runFrames(std::move(frame), std::move(finish));
  }
  // Shared by the class and not kept in the object, because the run owns the window and the test
  // reads the count after the run is over. It has to be set to zero before each use.
  static inline int presented = 0;

 private:
  std::unique_ptr<Window> inner_;
};

}  // namespace

// A paused view is shown once and not drawn again, however many frames run, even where a
// rotation changes in its last bits; a change of colour after them is drawn.
TEST(Window, AStillFrameIsShownOnceAndTheNextChangeIsDrawn) {
  TempData data;
  Engine e;
  e.setResources(TextResources(data.dir.string()));
  e.addScene("fixture", buildFixture);
  e.loadSceneNow(0);
  e.setTimeScale(0);  // paused: the clouds stand still too
  WindowBackends counting = gameWindow();
  counting.open = [](Engine& en, const WindowRequest& request, std::unique_ptr<Window>& window,
                     std::unique_ptr<WindowRenderer>& renderer) {
    // The real window and renderer are opened first, and a failure is passed on unwrapped, so a
    // machine without OpenGL still leads to the skip below.
    if (!gameWindow().open(en, request, window, renderer)) return false;
    window = std::make_unique<CountingWindow>(std::move(window));
    return true;
  };
  CountingWindow::presented = 0;
  int presentedBeforeChange = -1, presentedAfterChange = -1;
  WindowOptions o;
  o.frames = 40;
  o.fixedStep = true;
  o.screenshot = data.path("after.png");
  o.perFrame = [&](Engine& en, int64_t frame) {
    // The pose alternates between even and odd frames, so no two frames in a row have exactly
    // equal rotations. A plain comparison of the poses would take every frame for a new view.
    GameObject* cube = en.findByPath("Cube");
    // A turn by next to nothing, as a paused bird's: the same view to the eye.
    cube->transform().setRotation(frame % 2 ? identityQuat() : angleAxis(1e-5f, {0, 1, 0}));
    if (frame == 30) {
      // Read before frame 30 is drawn, so it covers frames 0 to 29. The limit of 3 leaves a little
      // room for the first frames to settle.
      presentedBeforeChange = CountingWindow::presented;
      cube->get<MeshRenderer>()->materials[0] = makeMaterial("green", Color::rgb(0x20e020));
    }
    // Three frames after the change: one of them shows it, and the others must add nothing
    // although the rotation goes on alternating.
    if (frame == 33) presentedAfterChange = CountingWindow::presented;
  };
  int rc = runWindowed(e, o, counting);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);
  EXPECT_LE(presentedBeforeChange, 3) << "30 frames of the same view";
  EXPECT_EQ(presentedAfterChange, presentedBeforeChange + 1) << "the change is shown, once";
  // The view has not changed since, but the run's last frame is drawn all the same, because the
  // screenshot is taken from it.
  EXPECT_EQ(CountingWindow::presented, presentedAfterChange + 1) << "the last, for its screenshot";
  PixelImage img;
  ASSERT_TRUE(readPng(o.screenshot, img));
  const Rgb cube = at(img, project({-3, 5, -1}));
  EXPECT_GT(cube.g, cube.r + 40) << "the cube turned green";
}
