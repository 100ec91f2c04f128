#pragma once
// A window's drawing on OpenGL 3.3 / OpenGL ES 3.0: the scene and interface renderers
// over one picture cache, frame read-back, and at most one frame queued on the GPU. It
// draws into whatever context is current and knows nothing of the window around it; a
// window may give the 3D view a context of its own under the interface's.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/SceneContext.h"
#include "platform/window/WindowRenderer.h"

namespace eng {

class PictureCache;
class SceneRenderer;
class UiRenderer;

class GlRenderer : public WindowRenderer {
 public:
  // The context is current; es: it is OpenGL ES. Pictures come from dataDir/pictures.
  GlRenderer(const std::string& dataDir, bool es);
  ~GlRenderer() override;  // the context must still be current
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Called once before the window opens: the software driver's frame-sized buffers then
  // stay in the heap.
  static void keepDriverBuffersInHeap();

  // The 3D view is drawn in at most this many pixels and scaled up to the window; the
  // interface keeps the window's own. 0: the window's pixels, however many.
  void setScenePixelBudget(int pixels) { sceneBudget_ = pixels; }
  // The 3D view in a context of its own (within the budget too); the window's context
  // is current and stays so between frames.
  void setSceneContext(std::unique_ptr<SceneContext> context);

  void drawScene(Engine& engine, Vec2 window, Vec2 pixels) override;
  void drawInterface(Engine& engine, PointerRouter& router, Vec2 mouse, Vec2 window,
                     Vec2 pixels) override;
  void setNotice(const std::string& text) override;
  std::vector<std::pair<Ref<TextField>, std::string>> takeEdits() override;
  bool readFrame(Vec2 pixels, std::string& png) override;
  void finish() override;
  void waitForPreviousFrame() override;
  void frameSubmitted() override;
  bool frameUnchanged() const override { return unchanged_; }
  void redrawNext() override { redrawNext_ = true; }

 private:
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<SceneRenderer> scene_;  // built when a frame first shows the 3D view
  std::unique_ptr<UiRenderer> ui_;
  // With a context of its own the 3D view has its own pictures: objects belong to one
  // context. Null: it shares the interface's.
  std::unique_ptr<SceneContext> sceneContext_;
  std::unique_ptr<PictureCache> scenePictures_;
  bool sceneContextShown_ = false;
  uint64_t shownSceneKey_ = 0, shownUiKey_ = 0;  // of what each context shows
  int uiWaited_ = 0;                             // frames since the interface was drawn
  void dropSceneObjects();
  bool splitFrame(uint64_t uiKey, int width, int height);
  bool readSplitFrame(int width, int height, std::string& png);
  int sceneBudget_ = 0;
  // The smaller picture of the 3D view, when the window has more pixels than the budget.
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0, upscale_ = 0, upscaleVao_ = 0;
  int sceneW_ = 0, sceneH_ = 0;
  bool sceneFboFailed_ = false;
  bool sceneTarget(int width, int height);
  void drawSceneNow(int width, int height);
  // This frame: the 3D view shows (no opaque panel covers the window), drawn smaller and
  // scaled up; the key of its part of the frame.
  bool sceneShown_ = false, sceneScaled_ = false;
  uint64_t sceneKey_ = 0;
  bool sceneMoved_ = false;  // something in the view moved or changed colour
  uint64_t shownKey_ = 0;    // of the frame the window shows; 0: none yet
  bool unchanged_ = false, redrawNext_ = false;
#ifndef __EMSCRIPTEN__                 // the browser paces the frames itself
  void* previousFrameDone_ = nullptr;  // the fence after the last frame presented
#endif
};

}  // namespace eng
