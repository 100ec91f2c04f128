// The 3D view drawn in a context of its own under the window's (as a page's second canvas
// is): the frame read back is the two composed, the interface keeps every pixel, and a
// lost context costs the view alone until it comes back, made anew.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "backend/gl/GlRenderer.h"
#include "backend/gl/Png.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Widgets.h"
#include "support/TempFolder.h"
#include "support/TitleAndButton.h"

using namespace eng;

namespace {

// A hidden window's context, the size of the game's: the view draws into its corner.
// A loss takes the context away; coming back makes a new one, with nothing in it.
class SecondContext : public SceneContext {
 public:
  SecondContext() {
    // Opaque, with the depth the view needs; the game's window has neither.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow("view", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) make();
  }
  ~SecondContext() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
  }
  bool ok() const { return context_ != nullptr; }

  bool enter() override {
    if (lost) return false;
    outer_ = SDL_GL_GetCurrentWindow();
    outerContext_ = SDL_GL_GetCurrentContext();
    if (comeBack) {
      comeBack = false;
      SDL_GL_DeleteContext(context_);
      make();
      restored_ = true;
    }
    return SDL_GL_MakeCurrent(window_, context_) == 0;
  }
  void leave() override { SDL_GL_MakeCurrent(outer_, outerContext_); }
  void setSize(int w, int h) override {
    width = w;
    height = h;
  }
  void setShown(bool on) override { shown = on; }
  double pixelsPerPoint() override { return 1e9; }
  bool takeRestored() override {
    const bool was = restored_;
    restored_ = false;
    return was;
  }

  bool lost = false, comeBack = false, shown = false;
  int width = 0, height = 0;

 private:
  void make() {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    SDL_GLContext c = SDL_GL_GetCurrentContext();
    context_ = SDL_GL_CreateContext(window_);
    SDL_GL_MakeCurrent(w, c);
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SDL_Window* outer_ = nullptr;
  SDL_GLContext outerContext_ = nullptr;
  bool restored_ = false;
};

struct Rgb {
  int r, g, b;
};
Rgb at(const PixelImage& img, int x, int y) {
  const uint8_t* p = img.at(x, y);
  return {p[0], p[1], p[2]};
}

// A red cube before a blue sky, a white label and a green button.
void buildFixture(Engine& e) {
  GameObject* cam = e.create("Camera");
  cam->transform().setPosition({0, 5, -10});
  cam->add<Camera>().clearColor = Color::rgb(0x3070ff);
  e.create("Sun")->add<Light>();
  GameObject* cube = e.create("Cube");
  cube->transform().setPosition({0, 5, 0});
  cube->transform().setLocalScale({3, 3, 3});
  cube->add<MeshRenderer>().materials.push_back(makeMaterial("red", Color::rgb(0xe02020)));
  addTitleAndButton(e);
}

struct FixtureRun {
  int rc = 0;
  PixelImage shot;
  std::vector<std::string> lines;
  SecondContext* view = nullptr;  // alive until the window closes
  int viewWidth = 0, viewHeight = 0;
  bool viewShown = false;
};

// The fixture for a few frames; with `own`, the view in a second context within a quarter
// of the window's pixels. perFrame acts on the second context.
FixtureRun run(bool own, const std::function<void(SecondContext&, int64_t)>& perFrame = {}) {
  TempFolder tmp;
  Engine e;
  e.setResources(TextResources(tmp.path().string()));
  e.addScene("fixture", buildFixture);
  e.loadSceneNow(0);
  FixtureRun r;
  log::setSink([&](log::Level, const std::string& line) { r.lines.push_back(line); });
  WindowBackends b = gameWindow();
  b.open = [&](Engine& en, const WindowRequest& request, std::unique_ptr<Window>& window,
               std::unique_ptr<WindowRenderer>& renderer) {
    // As a page's: see-through over the view's own context.
    WindowRequest asked = request;
    asked.seeThrough = own;
    if (!gameWindow().open(en, asked, window, renderer)) return false;
    if (!own) return true;
    auto view = std::make_unique<SecondContext>();
    if (!view->ok()) return false;
    r.view = view.get();
    auto* gl = dynamic_cast<GlRenderer*>(renderer.get());
    gl->setScenePixelBudget(640 * 360);
    gl->setSceneContext(std::move(view));
    return true;
  };
  WindowOptions o;
  o.frames = 8;
  o.fixedStep = true;
  o.screenshot = (tmp.path() / "shot.png").string();
  o.perFrame = [&](Engine&, int64_t frame) {
    if (r.view) {
      if (perFrame) perFrame(*r.view, frame);
      r.viewWidth = r.view->width;
      r.viewHeight = r.view->height;
      r.viewShown = r.view->shown;
    }
  };
  r.rc = runWindowed(e, o, b);
  log::setSink({});
  r.view = nullptr;
  if (r.rc == 0) readPng(o.screenshot, r.shot);
  return r;
}

int whiteLetters(const PixelImage& img) {
  int n = 0;
  for (int y = 20; y < 80; ++y)
    for (int x = 20; x < 420; ++x) {
      const Rgb c = at(img, x, y);
      n += c.r > 225 && c.g > 225 && c.b > 225;
    }
  return n;
}

int count(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

#define SKIP_WITHOUT_WINDOW(r) \
  if ((r).rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created here"

}  // namespace

TEST(SceneContext, TheViewInItsOwnContextIsComposedUnderASharpInterface) {
  const FixtureRun one = run(false), two = run(true);
  SKIP_WITHOUT_WINDOW(one);
  ASSERT_EQ(one.rc, 0);
  ASSERT_EQ(two.rc, 0);
  EXPECT_EQ(two.viewWidth, 640);
  EXPECT_EQ(two.viewHeight, 360);
  EXPECT_TRUE(two.viewShown);
  ASSERT_EQ(two.shot.width, 1280);
  ASSERT_EQ(two.shot.height, 720);
  // The view spread over the window lands where one context draws it: only edges blur.
  long sum = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const Rgb a = at(one.shot, x, y), b = at(two.shot, x, y);
      sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
  EXPECT_LT(sum / (1280.0 * 720 * 3), 3.0) << "mean difference from one context's frame";
  const Rgb sky = at(two.shot, 640, 4), cube = at(two.shot, 640, 360);
  EXPECT_GT(sky.b, sky.r + 40);
  EXPECT_GT(cube.r, 120);
  EXPECT_LT(cube.g, cube.r / 2);
  // The interface at every pixel: its letters as crisp as with one context.
  EXPECT_GT(whiteLetters(two.shot), whiteLetters(one.shot) * 9 / 10);
  const Rgb button = at(two.shot, 1012, 612);
  EXPECT_GT(button.g, button.r + 60);
}

TEST(SceneContext, ALostViewLeavesTheInterfaceAndComesBackMadeAnew) {
  // Lost before its first frame, and after a few.
  for (const int from : {0, 3}) {
    const FixtureRun lost =
        run(true, [from](SecondContext& c, int64_t frame) { c.lost = frame >= from; });
    SKIP_WITHOUT_WINDOW(lost);
    ASSERT_EQ(lost.rc, 0) << "lost from frame " << from;
    const Rgb sky = at(lost.shot, 640, 4);
    EXPECT_LT(sky.r + sky.g + sky.b, 30) << "no view: black under the interface; from " << from;
    EXPECT_FALSE(lost.viewShown);
    EXPECT_GT(whiteLetters(lost.shot), 200) << "the interface goes on; from " << from;
  }

  // Back with nothing in it: its pictures, meshes and programs are made again.
  const FixtureRun back = run(true, [](SecondContext& c, int64_t frame) {
    c.lost = frame == 3;
    c.comeBack = frame == 4;
  });
  ASSERT_EQ(back.rc, 0);
  EXPECT_EQ(count(back.lines, "3D drawing set up"), 2);
  EXPECT_EQ(count(back.lines, "its context is back"), 1);
  const Rgb sky2 = at(back.shot, 640, 4), cube = at(back.shot, 640, 360);
  EXPECT_GT(sky2.b, sky2.r + 40);
  EXPECT_GT(cube.r, 120);
  EXPECT_LT(cube.g, cube.r / 2);
}
