#include "backend/gl/GlRenderer.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>

#include "backend/gl/Gl.h"
#include "backend/gl/GlReadBack.h"
#include "backend/gl/PictureCache.h"
#include "backend/gl/SceneRenderer.h"
#include "backend/gl/UiRenderer.h"
#include "platform/Log.h"

namespace eng {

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
  ui_.reset();
  scene_.reset();
  pictures_.reset();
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

void GlRenderer::drawScene(Engine& engine, Vec2 window, Vec2 pixels) {
  const int width = static_cast<int>(pixels.x), height = static_cast<int>(pixels.y);
  if (ui_->coversWindow(engine, window)) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // Built at the first frame that shows the scene: the menu never does.
  if (!scene_) {
    auto start = std::chrono::steady_clock::now();
    scene_ = std::make_unique<SceneRenderer>(*pictures_);
    char line[64];
    std::snprintf(
        line, sizeof line, "3D drawing set up in %.0f ms",
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000.0);
    log::info(line);
  }
  scene_->draw(engine, width, height);
}

void GlRenderer::drawInterface(Engine& engine, PointerRouter& router, Vec2 mouse, Vec2 window,
                               Vec2 pixels) {
  ui_->draw(engine, router, mouse, window, pixels);
}

void GlRenderer::setNotice(const std::string& text) { ui_->notice = text; }

std::vector<std::pair<Ref<TextField>, std::string>> GlRenderer::takeEdits() {
  return ui_->takeEdits();
}

bool GlRenderer::readFrame(Vec2 pixels, std::string& png) {
  return readFramebufferPng(static_cast<int>(pixels.x), static_cast<int>(pixels.y), png);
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
