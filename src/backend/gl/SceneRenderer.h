#pragma once
// Draws the 3D scene: the view of the top camera, sky with haze, distant hills and
// clouds, an endless ground, meshes with materials, pictures (sprites) with their bend,
// string segments that stay visible at any distance, and one directional light with a
// shadow map.
#include <cstdint>
#include <memory>
#include <vector>

#include "backend/gl/Gl.h"
#include "backend/gl/MeshCache.h"
#include "backend/gl/PictureCache.h"
#include "platform/Math.h"
#include "platform/render/Mesh.h"

namespace eng {

class Engine;
class Camera;

class SceneRenderer {
 public:
  // World height of the endless ground drawn under the sky.
  static constexpr float kGroundY = 0.0f;
  // String segments are never drawn thinner than this, in pixels.
  static constexpr float kMinLinePixels = 1.6f;
  // Half the side of the square the shadow map covers, centred ahead of the camera.
  static constexpr float kShadowRadius = 70.0f;

  explicit SceneRenderer(PictureCache& pictures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool ok() const { return ok_; }
  // Draws into the window's framebuffer of width x height pixels.
  void draw(Engine& engine, int width, int height);

  // The camera that draws the view: highest depth among enabled cameras on active
  // objects (the later one on a tie); cameras under it are covered by its view.
  static Camera* topCamera(Engine& engine);

 private:
  struct View;
  struct Item;

  void buildBackdrop();
  void buildPrograms();
  void setLitUniforms(GLuint program, const View& v);
  void drawShadowMap(const std::vector<Item>& items, View& v);
  void drawGround(const View& v);
  void drawBackdrop(const View& v, double realTime);
  void drawItem(const Item& it, const View& v);
  void drawLines(Engine& engine, const View& v);
  void drawView(Engine& engine, int width, int height);

  PictureCache& pictures_;
  bool ok_ = false;
  MeshCache meshes_;
  Mesh quad_;        // clouds
  Mesh spriteGrid_;  // pictures, in strips so that they can bend
  GLuint litProgram_ = 0, flatProgram_ = 0, spriteProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0;
  GLuint hillProgram_ = 0, cloudProgram_ = 0, lineProgram_ = 0, groundProgram_ = 0;
  GLuint depthProgram_ = 0;  // shadow casters without a cut-out: depth only
  GLuint hillVao_ = 0, hillVbo_ = 0;
  int hillVertices_[2] = {0, 0};  // far range, then near range
  GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
  int skyIndices_ = 0;
  GLuint groundVao_ = 0, groundVbo_ = 0, groundIbo_ = 0;
  int groundIndices_ = 0;
  GLuint groundTex_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 1024;
  uint64_t shadowKey_ = 0;  // what the shadow map holds; redrawn only when it changes
  GLuint lineVao_ = 0, lineVbo_ = 0;
  size_t lineCapacity_ = 0;
  std::vector<float> lineData_;
  bool warnedNoCamera_ = false;
};

}  // namespace eng
