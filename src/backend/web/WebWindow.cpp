#include "backend/web/WebWindow.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "backend/web/WebPage.h"
#include "platform/Log.h"

namespace eng {

namespace {

// What the browser's loop carries; apart from the window, which finish() closes.
struct PageLoop {
  std::function<bool()> frame;
  std::function<int()> finish;
  bool running = true;
};

void runPageFrame(void* arg) {
  auto* loop = static_cast<PageLoop*>(arg);
  if (loop->running) loop->running = loop->frame();
  if (loop->running) return;
  emscripten_cancel_main_loop();
  std::function<int()> finish = std::move(loop->finish);
  delete loop;
  int status = finish();
  web::saveFiles();
  web::runEnded(status);
}

}  // namespace

std::unique_ptr<WebWindow> WebWindow::open(const WindowRequest& request) {
  WindowRequest page = request;
  web::pageSize(page.width, page.height);  // the canvas fills the page
  page.seeThrough = true;                  // over the 3D view's own canvas
  std::unique_ptr<WebWindow> w(new WebWindow);
  if (!w->openWindow(page)) return nullptr;
  WebWindow* self = w.get();
  web::onBackground([self](bool hidden, bool upright) {
    const bool background = hidden || upright;
    if (hidden)
      log::info("tab hidden: the game goes to the background");
    else if (upright)
      log::info("page upright: the game waits until it is turned sideways");
    else
      log::info("tab shown: the game comes back to the foreground");
    self->background_ = background;
    self->tellBackground();
  });
  return w;
}

WebWindow::~WebWindow() { web::onBackground(nullptr); }

SafeArea WebWindow::safeArea() const {
  const Vec2 now = size();
  if (now != safeAreaFor_) {
    safeAreaFor_ = now;
    web::safeArea(safeArea_.left, safeArea_.top, safeArea_.right, safeArea_.bottom);
  }
  return safeArea_;
}

// The page may be upright before the game listens: it hears so at its first frame.
void WebWindow::tellBackground() {
  if (!onBackground || told_ == background_) return;
  told_ = background_;
  onBackground(background_);
}

void WebWindow::pollEvents(const std::function<bool(const WindowEvent&)>& handle) {
  tellBackground();
  web::pumpKeyboard();
  SdlWindow::pollEvents(handle);
}

void WebWindow::setTextInput(bool on) {
  SdlWindow::setTextInput(on);
  web::showKeyboard(on);
}

void WebWindow::newInterfaceFrame() {
  SdlWindow::newInterfaceFrame();
  web::interfaceFrame();
}

int WebWindow::runFrames(std::function<bool()> frame, std::function<int()> finish) {
  // This call never returns: the stack below it stays alive for the frames to come.
  emscripten_set_main_loop_arg(runPageFrame, new PageLoop{std::move(frame), std::move(finish)}, 0,
                               1);
  return 0;
}

void WebWindow::storeCommitted() { web::saveFiles(); }

void WebWindow::framesRun(int64_t frames) { web::framesRun(frames); }

bool WebWindow::laterFilesReady() { return web::laterFilesReady(); }

}  // namespace eng
