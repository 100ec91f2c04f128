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
#include "backend/gl/OcclusionGrid.h"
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
  // Gathers what the view shows at width x height pixels. Returns a key of it: the same
  // key, the same pixels.
  uint64_t prepare(Engine& engine, int width, int height);
  // Draws what prepare gathered into a framebuffer: the window's (0) or target. The
  // objects gathered must still be there.
  void render(GLuint target = 0);
  // Both at once.
  void draw(Engine& engine, int width, int height, GLuint target = 0);
  // What prepare gathered is, but for a tolerance in places and colours, what render
  // last drew (the key must match as well).
  bool sameAsRendered() const;

  // The camera that draws the view: highest depth among enabled cameras on active
  // objects (the later one on a tie); cameras under it are covered by its view.
  static Camera* topCamera(Engine& engine);

 private:
  struct View;
  struct Item;
  struct Line;
  // Where each program keeps its uniforms, looked up once; -1 where it has none.
  struct Uniforms {
    GLint model = -1, viewProj = -1, lightViewProj = -1, view = -1, proj = -1, bend = -1;
    GLint camPos = -1, fogDensity = -1, fogMax = -1, fogColor = -1, shadowOffset = -1;
    GLint shadowOn = -1, twoSided = -1, color = -1, alphaCut = -1, opacity = -1;
    GLint lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1;
    GLint distance = -1, zenith = -1, horizon = -1, sunDir = -1, sunColor = -1;
    GLint radius = -1, groundY = -1, tile = -1, lit = -1, shaded = -1, foot = -1, crest = -1;
    GLint viewport = -1, nearClip = -1, minPixels = -1;
  };
  struct Program {
    GLuint id = 0;
    Uniforms u;
  };
  static Uniforms locate(GLuint program);
  enum MeshProgram { kFlat, kFlatShadowed, kTextured, kTexturedShadowed, kMeshPrograms };

  void buildBackdrop();
  void buildClouds();
  void buildPrograms();
  void setMeshUniforms(const Program& p, const View& v);
  void setSkyUniforms(const Program& p, const View& v);
  void drawShadowMap(const std::vector<Item>& items, View& v);
  void drawGround(const std::vector<Item>& items, const View& v);
  void drawBackdrop(const View& v, float cloudDrift);
  void drawOpaque(const std::vector<Item>& items, const View& v);
  void drawMesh(const Item& it, bool shadowed);
  void drawSprite(const Item& it);
  void drawLines(const std::vector<Line>& lines, const View& v);
  uint64_t viewKey(const View& v, const std::vector<Item>& items, const std::vector<Line>& lines,
                   float cloudDrift);

  PictureCache& pictures_;
  bool ok_ = false;
  MeshCache meshes_;
  OcclusionGrid occlusion_;  // what the opaque meshes cover, made anew each frame
  Mesh spriteGrid_;          // pictures, in strips so that they can bend
  Program mesh_[kMeshPrograms];
  Program sprite_, shadow_, sky_, hill_, cloud_, line_, ground_;
  Program depth_;  // shadow casters without a cut-out: depth only
  GLuint hillVao_ = 0, hillVbo_ = 0;
  int hillVertices_[2] = {0, 0};  // far range, then near range
  GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
  int skyIndices_ = 0;
  GLuint groundVao_ = 0, groundVbo_ = 0, groundIbo_ = 0;
  static constexpr int kGroundCells = 32;  // a side
  std::vector<Vec2> groundGrid_;
  std::vector<uint32_t> groundKept_, groundShown_;  // cells drawn: this frame, in the buffer
  GLuint groundTex_ = 0;
  bool cloudsBuilt_ = false;
  GLuint cloudVao_ = 0, cloudVbo_ = 0, cloudIbo_ = 0;
  int cloudIndices_ = 0;
  float cloudAspect_ = 2;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  // What prepare gathered for render.
  std::unique_ptr<View> view_;
  std::vector<Item> items_;
  std::vector<Line> lines_;
  float cloudDrift_ = 0;
  bool hasCamera_ = false;
  std::vector<float> viewNumbers_, renderedNumbers_;  // places and colours: prepared, drawn
  int shadowSize_ = 1024;
  uint64_t shadowKey_ = 0;  // what the shadow map holds; redrawn only when it changes
  // String vertices go round a few buffers, so that filling one never waits for the
  // frame still drawing from another.
  static constexpr int kLineBuffers = 3;
  GLuint lineVao_[kLineBuffers] = {}, lineVbo_[kLineBuffers] = {};
  size_t lineCapacity_[kLineBuffers] = {};
  int lineNext_ = 0;
  std::vector<float> lineData_;
  bool warnedNoCamera_ = false;
};

}  // namespace eng
