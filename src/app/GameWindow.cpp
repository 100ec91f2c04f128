#include "app/GameWindow.h"

#include "backend/gl/GlRenderer.h"
#include "backend/house/GameServiceScreens.h"
#include "backend/house/HouseAdsView.h"
#include "backend/sdl/SdlAudio.h"
#include "platform/Engine.h"
#ifdef __EMSCRIPTEN__
#include "backend/web/WebDevice.h"
#include "backend/web/WebPage.h"
#include "backend/web/WebSceneCanvas.h"
#include "backend/web/WebWindow.h"
#else
#include "backend/sdl/SdlDevice.h"
#include "backend/sdl/SdlWindow.h"
#endif

namespace eng {

namespace {

#ifdef __EMSCRIPTEN__
using PlatformWindow = WebWindow;
using PlatformDevice = WebDevice;
#else
using PlatformWindow = SdlWindow;
using PlatformDevice = SdlDevice;
#endif

WindowBackends makeGameWindow() {
  WindowBackends b;
  b.open = [](Engine& engine, const WindowRequest& request, std::unique_ptr<Window>& window,
              std::unique_ptr<WindowRenderer>& renderer) {
    GlRenderer::keepDriverBuffersInHeap();
#ifdef __EMSCRIPTEN__
    // The 3D view's own canvas, where the page gives one: the window's then draws the
    // interface alone, over it, and needs no depth.
    std::unique_ptr<WebSceneCanvas> view = WebSceneCanvas::open();
    WindowRequest page = request;
    page.seeThrough = view != nullptr;
    std::unique_ptr<PlatformWindow> w = PlatformWindow::open(page);
#else
    std::unique_ptr<PlatformWindow> w = PlatformWindow::open(request);
#endif
    if (!w) return false;
    auto gl = std::make_unique<GlRenderer>(engine.resources().dataDir(), w->esContext());
#ifdef __EMSCRIPTEN__
    // A phone's page has three times the pixels a side; a browser without the GPU draws
    // the 3D view in software. Drawn at 1280x720's count at most, fewer while frames are
    // slow, in a canvas of its own that the browser scales up, the view costs what it does
    // at 1x; the interface keeps every pixel of the screen.
    gl->setScenePixelBudget(1280 * 720);
    gl->setSceneContext(std::move(view));
#endif
    renderer = std::move(gl);
    window = std::move(w);
    return true;
  };
  b.audio = [](const std::string& soundsDir) { return std::make_unique<SdlAudio>(soundsDir); };
  b.device = [](bool offline) { return std::make_unique<PlatformDevice>(offline); };
  b.addScreens = [](Engine& engine) {
    HouseAdsView::install(engine);
    GameServiceScreens::install(engine);
  };
#ifdef __EMSCRIPTEN__
  b.reportExit = [](int status) { web::runEnded(status); };
#endif
  return b;
}

}  // namespace

const WindowBackends& gameWindow() {
  static const WindowBackends backends = makeGameWindow();
  return backends;
}

int runWindowed(Engine& engine, const WindowOptions& opts) {
  return runWindowed(engine, opts, gameWindow());
}

}  // namespace eng
