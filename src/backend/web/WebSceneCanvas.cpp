#include "backend/web/WebSceneCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/Log.h"

namespace eng {

namespace {

const char* const kCanvas = "#kites-scene";

// clang-format off
EM_JS(void, jsShowCanvas, (int shown), {
  document.getElementById("kites-scene").style.visibility = shown ? "visible" : "hidden";
});
// clang-format on

EM_BOOL contextLost(int, const void*, void* self) {
  log::error("3D view: its context was lost; the match goes on without it until it is back");
  static_cast<WebSceneCanvas*>(self)->lost();
  return EM_TRUE;  // the browser may give it back
}

EM_BOOL contextRestored(int, const void*, void* self) {
  static_cast<WebSceneCanvas*>(self)->cameBack();
  return EM_TRUE;
}

}  // namespace

std::unique_ptr<WebSceneCanvas> WebSceneCanvas::open() {
  if (!EM_ASM_INT({ return document.getElementById("kites-scene") ? 1 : 0; })) {
    log::info("3D view: the page has no canvas of its own for it; it shares the interface's");
    return nullptr;
  }
  std::unique_ptr<WebSceneCanvas> c(new WebSceneCanvas);
  const int window = emscripten_webgl_get_current_context();
  const bool made = c->create();
  emscripten_webgl_make_context_current(window);
  if (!made) {
    log::error("3D view: no second WebGL 2 context; it shares the interface's canvas");
    return nullptr;
  }
  c->listen();
  log::info("3D view: drawn in a canvas of its own under the interface's");
  return c;
}

WebSceneCanvas::~WebSceneCanvas() {
  if (context_) emscripten_webgl_destroy_context(context_);
}

bool WebSceneCanvas::create() {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = EM_FALSE;  // opaque: nothing under it to show
  a.depth = EM_TRUE;
  a.stencil = EM_TRUE;
  a.antialias = EM_FALSE;
  a.preserveDrawingBuffer = EM_FALSE;  // a frame not drawn keeps showing the last
  // Its buffer is the size asked for, not the element's on the page.
  emscripten_set_canvas_element_size(kCanvas, width_, height_);
  context_ = emscripten_webgl_create_context(kCanvas, &a);
  return context_ > 0 &&
         emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS;
}

// Deleting a context drops the canvas's listeners: they are added again after each.
void WebSceneCanvas::listen() {
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, contextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, contextRestored);
}

bool WebSceneCanvas::enter() {
  if (lost_) return false;
  window_ = emscripten_webgl_get_current_context();
  if (cameBack_) {
    // The context object is the same but what was enabled in it is not: made anew, as
    // when it was first made.
    cameBack_ = false;
    emscripten_webgl_destroy_context(context_);
    context_ = 0;
    const bool made = create();
    listen();
    if (!made) {
      log::error("3D view: its context came back but cannot be used");
      lost_ = true;
      emscripten_webgl_make_context_current(window_);
      return false;
    }
    restored_ = true;
    return true;
  }
  return emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS;
}

void WebSceneCanvas::leave() { emscripten_webgl_make_context_current(window_); }

void WebSceneCanvas::setSize(int width, int height) {
  width_ = width;
  height_ = height;
  emscripten_set_canvas_element_size(kCanvas, width, height);
}

void WebSceneCanvas::setShown(bool shown) { jsShowCanvas(shown ? 1 : 0); }

double WebSceneCanvas::pixelsPerPoint() {
  return EM_ASM_DOUBLE({ return Module.kitesSceneRatio || 1e9; });
}

int WebSceneCanvas::interfaceStride() {
  return EM_ASM_INT({ return Module.kitesInterfaceStride || 1; });
}

bool WebSceneCanvas::takeRestored() {
  const bool was = restored_;
  restored_ = false;
  return was;
}

}  // namespace eng
