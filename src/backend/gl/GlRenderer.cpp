#include "backend/gl/GlRenderer.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "backend/gl/FrameKey.h"
#include "backend/gl/Gl.h"
#include "backend/gl/GlReadBack.h"
#include "backend/gl/PictureCache.h"
#include "backend/gl/SceneRenderer.h"
#include "backend/gl/UiRenderer.h"
#include "platform/Log.h"

namespace eng {

namespace {

// The 3D view's smaller picture over the whole window: one triangle past its corners.
const char* const kUpscaleVert = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
})";
const char* const kUpscaleFrag = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); })";

}  // namespace

GlRenderer::GlRenderer(const std::string& dataDir, bool es) {
  gl::setEsContext(es);
  log::info(std::string("window: OpenGL ") +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  pictures_ = std::make_unique<PictureCache>(dataDir + "/pictures");
  ui_ = std::make_unique<UiRenderer>(*pictures_);
}

GlRenderer::~GlRenderer() {
  waitForPreviousFrame();
  if (sceneContext_ && sceneContext_->enter()) {
    dropSceneObjects();
    sceneContext_->leave();
  }
  if (sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteVertexArrays(1, &upscaleVao_);
    if (upscale_) glDeleteProgram(upscale_);
  }
  ui_.reset();
  scene_.reset();
  pictures_.reset();
}

void GlRenderer::setSceneContext(std::unique_ptr<SceneContext> context) {
  sceneContext_ = std::move(context);
  if (sceneContext_) sceneContext_->setShown(false);
}

// With the 3D view's context current: what was made in it goes (a lost context took it
// already) and is made again when the view next shows.
void GlRenderer::dropSceneObjects() {
  scene_.reset();
  scenePictures_.reset();
  sceneW_ = sceneH_ = 0;
  shownSceneKey_ = 0;
}

void GlRenderer::keepDriverBuffersInHeap() {
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
  // The software GL driver takes and frees buffers of a frame's size (a few MB) every
  // frame. With glibc's sliding defaults each came from a fresh mapping or from the top
  // of a heap just trimmed: a thousand page faults a frame. Fixed thresholds above that
  // size keep those buffers in the heap.
  constexpr int kMmapThresholdBytes = 8 << 20;
  constexpr int kTrimThresholdBytes = 16 << 20;
  mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
  mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
#endif
}

// The 3D view is only gathered here; drawInterface draws it, with the interface, unless
// the whole frame is the one already on the screen.
void GlRenderer::drawScene(Engine& engine, Vec2 window, Vec2 pixels) {
  const int width = static_cast<int>(pixels.x), height = static_cast<int>(pixels.y);
  FrameKey key;
  key.add(width);
  key.add(height);
  sceneShown_ = !ui_->coversWindow(engine, window);
  // A lost context draws nothing until it is back: the interface goes on over black.
  const bool own = sceneContext_ && sceneShown_ && sceneContext_->enter();
  if (sceneContext_ && !own) sceneShown_ = false;
  key.add(sceneShown_);
  if (sceneShown_) {
    if (own && sceneContext_->takeRestored()) {
      log::info("3D view: its context is back; its drawing is made again");
      dropSceneObjects();
    }
    if (own && !scenePictures_)
      scenePictures_ = std::make_unique<PictureCache>(pictures_->folder());
    // Built at the first frame that shows the scene: the menu never does.
    if (!scene_) {
      auto start = std::chrono::steady_clock::now();
      scene_ = std::make_unique<SceneRenderer>(own ? *scenePictures_ : *pictures_);
      char line[64];
      std::snprintf(
          line, sizeof line, "3D drawing set up in %.0f ms",
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000.0);
      log::info(line);
    }
    const double have = static_cast<double>(width) * height;
    // The same shape in fewer pixels, scaled up where it is shown.
    double scale = sceneBudget_ > 0 && have > sceneBudget_ ? std::sqrt(sceneBudget_ / have) : 1.0;
    if (own) {
      scale = std::min(scale, sceneContext_->pixelsPerPoint() * window.x / std::max(1, width));
      const int w = std::max(1, static_cast<int>(width * scale));
      const int h = std::max(1, static_cast<int>(height * scale));
      if (w != sceneW_ || h != sceneH_) {
        sceneContext_->setSize(w, h);
        sceneW_ = w;
        sceneH_ = h;
        char line[96];
        std::snprintf(line, sizeof line, "3D view drawn at %dx%d in a canvas of its own", w, h);
        log::info(line);
      }
      sceneScaled_ = false;
      key.add(scene_->prepare(engine, sceneW_, sceneH_));
    } else {
      sceneScaled_ = scale < 1.0 && sceneTarget(std::max(1, static_cast<int>(width * scale)),
                                                std::max(1, static_cast<int>(height * scale)));
      key.add(
          scene_->prepare(engine, sceneScaled_ ? sceneW_ : width, sceneScaled_ ? sceneH_ : height));
    }
  }
  sceneKey_ = key.value();
  sceneMoved_ = sceneShown_ && !scene_->sameAsRendered();
  if (own) sceneContext_->leave();
}

void GlRenderer::drawSceneNow(int width, int height) {
  if (!sceneShown_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(gl::kClearFrame);
    return;
  }
  if (!sceneScaled_) {
    scene_->render();
    return;
  }
  scene_->render(sceneFbo_);
  // One textured triangle over the window: a software rasteriser draws it several times
  // faster than it blits a scaled framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(upscale_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glBindVertexArray(upscaleVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

bool GlRenderer::sceneTarget(int width, int height) {
  if (sceneFboFailed_) return false;
  if (sceneFbo_ && width == sceneW_ && height == sceneH_) return true;
  if (!sceneFbo_) {
    gl::ProgramBuilder builder;
    upscale_ = builder.build("3D view scaled up", kUpscaleVert, kUpscaleFrag);
    glGenVertexArrays(1, &upscaleVao_);
    glGenFramebuffers(1, &sceneFbo_);
    glGenTextures(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            sceneDepth_);
  const bool complete =
      upscale_ != 0 && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    log::error("the smaller 3D picture cannot be made: the view is drawn at full size");
    sceneFboFailed_ = true;
    return false;
  }
  sceneW_ = width;
  sceneH_ = height;
  char line[96];
  std::snprintf(line, sizeof line, "3D view drawn at %dx%d and scaled up", width, height);
  log::info(line);
  return true;
}

void GlRenderer::drawInterface(Engine& engine, PointerRouter& router, Vec2 mouse, Vec2 window,
                               Vec2 pixels) {
  const uint64_t uiKey = ui_->build(engine, router, mouse, window, pixels);
  if (sceneContext_) {
    unchanged_ = !splitFrame(uiKey, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    redrawNext_ = false;
    return;
  }
  FrameKey key;
  key.add(sceneKey_);
  key.add(uiKey);
  const uint64_t frame = key.value();
  // What the window already shows needs no drawing: a paused match, a still menu.
  unchanged_ = frame == shownKey_ && !sceneMoved_ && !redrawNext_;
  redrawNext_ = false;
  if (unchanged_) return;
  shownKey_ = frame;
  drawSceneNow(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
  ui_->render(pixels);
}

// Each context draws only when its part changed; one not drawn keeps showing its last.
// False when neither drew.
bool GlRenderer::splitFrame(uint64_t uiKey, int width, int height) {
  FrameKey key;
  key.add(uiKey);
  key.add(width);
  key.add(height);
  key.add(sceneShown_);  // over the 3D view the interface's background is clear
  const uint64_t ui = key.value();
  // A slow page may draw the interface's changes over the view only every few frames: a
  // screen's worth of pixels a frame is what it cannot keep up with. Alone, or when the
  // view comes or goes (its background changes), the interface is drawn at once.
  ++uiWaited_;
  const bool turned = sceneShown_ != sceneContextShown_;
  const bool due = !sceneShown_ || turned || uiWaited_ >= sceneContext_->interfaceStride();
  const bool drawUi = (ui != shownUiKey_ && due) || redrawNext_;
  const bool drawView = sceneShown_ && (sceneKey_ != shownSceneKey_ || sceneMoved_ || redrawNext_);
  if (turned) {
    sceneContext_->setShown(sceneShown_);
    sceneContextShown_ = sceneShown_;
    if (!sceneShown_) shownSceneKey_ = 0;  // shown again, it is drawn again
  }
  if (drawView && sceneContext_->enter()) {
    scene_->render();
    sceneContext_->leave();
    shownSceneKey_ = sceneKey_;
  }
  if (drawUi) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, sceneShown_ ? 0.0f : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);  // the interface tests no depth
    ui_->render(Vec2{static_cast<float>(width), static_cast<float>(height)});
    shownUiKey_ = ui;
    uiWaited_ = 0;
  }
  return drawUi || drawView;
}

void GlRenderer::setNotice(const std::string& text) { ui_->notice = text; }

std::vector<std::pair<Ref<TextField>, std::string>> GlRenderer::takeEdits() {
  return ui_->takeEdits();
}

bool GlRenderer::readFrame(Vec2 pixels, std::string& png) {
  const int width = static_cast<int>(pixels.x), height = static_cast<int>(pixels.y);
  if (sceneContext_) return readSplitFrame(width, height, png);
  return readFramebufferPng(width, height, png);
}

namespace {

// Where each of `to` pixels samples `from` pixels when spread over them: the two
// neighbours and the weight of the second, in 1/256.
struct Taps {
  std::vector<int> a, b, w;
};
Taps spread(int from, int to) {
  Taps t;
  t.a.resize(to);
  t.b.resize(to);
  t.w.resize(to);
  for (int i = 0; i < to; ++i) {
    const double at = std::clamp((i + 0.5) * from / to - 0.5, 0.0, from - 1.0);
    t.a[i] = static_cast<int>(at);
    t.b[i] = std::min(t.a[i] + 1, from - 1);
    t.w[i] = static_cast<int>((at - t.a[i]) * 256.0 + 0.5);
  }
  return t;
}

}  // namespace

// The frame as the page shows it: the 3D view spread over the window as the browser
// does, the interface over it (its colours come premultiplied by its alpha).
bool GlRenderer::readSplitFrame(int width, int height, std::string& png) {
  std::vector<uint8_t> ui = readFramebufferRows(width, height);
  if (sceneShown_ && sceneW_ > 0 && sceneContext_->enter()) {
    const std::vector<uint8_t> view = readFramebufferRows(sceneW_, sceneH_);
    sceneContext_->leave();
    const Taps xs = spread(sceneW_, width), ys = spread(sceneH_, height);
    for (int y = 0; y < height; ++y) {
      const uint8_t* r0 = &view[static_cast<size_t>(ys.a[y]) * sceneW_ * 4];
      const uint8_t* r1 = &view[static_cast<size_t>(ys.b[y]) * sceneW_ * 4];
      const int wy = ys.w[y];
      uint8_t* out = &ui[static_cast<size_t>(y) * width * 4];
      for (int x = 0; x < width; ++x, out += 4) {
        const int a = xs.a[x] * 4, b = xs.b[x] * 4, wx = xs.w[x];
        const int keep = 255 - out[3];
        for (int c = 0; c < 3; ++c) {
          const int top = r0[a + c] * (256 - wx) + r0[b + c] * wx;
          const int bottom = r1[a + c] * (256 - wx) + r1[b + c] * wx;
          const int v = (top * (256 - wy) + bottom * wy + (1 << 15)) >> 16;
          out[c] = static_cast<uint8_t>(std::min(255, out[c] + (v * keep + 127) / 255));
        }
      }
    }
  }
  return encodePng(imageFromRows(ui, width, height), png);
}

void GlRenderer::finish() { glFinish(); }

// A software driver otherwise keeps taking frames (and memory) for as long as the loop
// outruns it.
void GlRenderer::waitForPreviousFrame() {
#ifndef __EMSCRIPTEN__
  if (!previousFrameDone_) return;
  GLsync done = static_cast<GLsync>(previousFrameDone_);
  glClientWaitSync(done, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);  // 1 s
  glDeleteSync(done);
  previousFrameDone_ = nullptr;
#endif
}

void GlRenderer::frameSubmitted() {
#ifndef __EMSCRIPTEN__
  previousFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

}  // namespace eng
