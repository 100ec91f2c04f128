#include "backend/gl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "backend/gl/FrameKey.h"
#include "backend/gl/Png.h"
#include "backend/gl/ShaderSources.h"  // made from shaders/ at build time
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Renderers.h"

namespace eng {

namespace {

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

void setMat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void setVec3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

// The bend of a picture from the animator on its object or the object's parent.
Vec2 bendOf(const GameObject& obj) {
  const Animator* a = obj.get<Animator>();
  if (!a && obj.parent()) a = obj.parent()->get<Animator>();
  if (!a || !a->isActiveAndEnabled()) return {0, 0};
  float s = std::sin(a->phase);
  return {a->bend.x * s, a->bend.y * s};
}

}  // namespace

struct SceneRenderer::View {
  Mat4 view{1}, proj{1}, viewProj{1}, lightViewProj{1};
  Vec3 camPos{0}, camForward{0, 0, 1};
  Vec3 lightDir = glm::normalize(Vec3(0.35f, -1.0f, 0.55f));
  Vec3 lightColor{1};
  Vec3 zenith{0}, horizon{0}, ambientSky{0}, ambientGround{0};
  bool shadows = false;
  float nearClip = 0.3f, farClip = 2000;
  float fogDensity = 0.0009f;
  int width = 1, height = 1;
};

struct SceneRenderer::Item {
  const GpuMesh* gpu = nullptr;
  Mat4 model{1};
  const MeshRenderer* mesh = nullptr;
  const SpriteRenderer* sprite = nullptr;
  Vec2 bend{0, 0};
  float viewDepth = 0;
  float farDepth = 0;  // of its far side: big things that others cover go last
  bool transparent = false;
  bool castShadows = false;
};

struct SceneRenderer::Line {
  Vec3 a, b;
  float radius;
  Color color;
};

namespace {

// Heights of the two hill ranges (radians above the horizon) by azimuth.
float hillHeight(int range, float az) {
  if (range == 0)
    return 0.05f + 0.02f * std::sin(az * 3 + 1.3f) + 0.013f * std::sin(az * 7 + 0.4f) +
           0.006f * std::sin(az * 17 + 2.0f);
  return 0.02f + 0.015f * std::sin(az * 4 + 3.1f) + 0.008f * std::sin(az * 11 + 1.7f) +
         0.003f * std::sin(az * 31);
}

// A soft, tiling grass texture for the endless ground, with its smaller sizes made
// here: asking the driver to make them costs a software rasteriser far more.
GLuint makeGroundTexture() {
  const int n = 128;
  std::vector<uint8_t> px(n * n * 4);
  uint32_t seed = 12345;
  auto rnd = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0f;
  };
  std::vector<float> v(n * n);
  for (float& f : v) f = rnd();
  for (int pass = 0; pass < 2; ++pass) {  // blur a little, wrapping round the edges
    std::vector<float> b(v.size());
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) sum += v[((y + dy + n) % n) * n + (x + dx + n) % n];
        b[y * n + x] = sum / 9;
      }
    v.swap(b);
  }
  for (int i = 0; i < n * n; ++i) {
    float g = 0.86f + (v[i] - 0.5f) * 0.5f + (rnd() - 0.5f) * 0.06f;
    px[i * 4] = static_cast<uint8_t>(std::clamp(g * 0.97f, 0.0f, 1.0f) * 255);
    px[i * 4 + 1] = static_cast<uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255);
    px[i * 4 + 2] = static_cast<uint8_t>(std::clamp(g * 0.92f, 0.0f, 1.0f) * 255);
    px[i * 4 + 3] = 255;
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int level = 0;
  for (int size = n;; size /= 2, ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 px.data());
    if (size == 1) break;
    const int half = size / 2;
    std::vector<uint8_t> next(static_cast<size_t>(half) * half * 4);
    for (int y = 0; y < half; ++y)
      for (int x = 0; x < half; ++x)
        for (int k = 0; k < 4; ++k) {
          auto at = [&](int dx, int dy) {
            return px[((static_cast<size_t>(y) * 2 + dy) * size + x * 2 + dx) * 4 + k];
          };
          next[(static_cast<size_t>(y) * half + x) * 4 + k] =
              static_cast<uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
        }
    px.swap(next);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Nearest texel of the nearest level far off: texture filtering is what a software
  // rasteriser spends most on, and this much grass does not need more.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

}  // namespace

SceneRenderer::Uniforms SceneRenderer::locate(GLuint p) {
  Uniforms u;
  if (!p) return u;
  auto at = [p](const char* name) { return gl::uniform(p, name); };
  u.model = at("uModel");
  u.viewProj = at("uViewProj");
  u.lightViewProj = at("uLightViewProj");
  u.view = at("uView");
  u.proj = at("uProj");
  u.bend = at("uBend");
  u.camPos = at("uCamPos");
  u.fogDensity = at("uFogDensity");
  u.fogMax = at("uFogMax");
  u.fogColor = at("uFogColor");
  u.shadowOffset = at("uShadowOffset");
  u.shadowOn = at("uShadowOn");
  u.twoSided = at("uTwoSided");
  u.color = at("uColor");
  u.alphaCut = at("uAlphaCut");
  u.opacity = at("uOpacity");
  u.lightDir = at("uLightDir");
  u.lightColor = at("uLightColor");
  u.ambientSky = at("uAmbientSky");
  u.ambientGround = at("uAmbientGround");
  u.distance = at("uDistance");
  u.zenith = at("uZenith");
  u.horizon = at("uHorizon");
  u.sunDir = at("uSunDir");
  u.sunColor = at("uSunColor");
  u.radius = at("uRadius");
  u.groundY = at("uGroundY");
  u.tile = at("uTile");
  u.lit = at("uLit");
  u.shaded = at("uShaded");
  u.foot = at("uFoot");
  u.crest = at("uCrest");
  u.viewport = at("uViewport");
  u.nearClip = at("uNear");
  u.minPixels = at("uMinPixels");
  glUseProgram(p);
  glUniform1i(at("uTex"), 0);
  glUniform1i(at("uShadow"), 1);
  return u;
}

SceneRenderer::SceneRenderer(PictureCache& pictures)
    : pictures_(pictures), spriteGrid_(unitGrid(8)) {
  buildBackdrop();
  buildPrograms();
  ok_ = sprite_.id && shadow_.id && depth_.id && sky_.id && hill_.id && cloud_.id && line_.id &&
        ground_.id;
  for (const Program& p : mesh_) ok_ = ok_ && p.id;
  groundTex_ = makeGroundTexture();

  glGenVertexArrays(kLineBuffers, lineVao_);
  glGenBuffers(kLineBuffers, lineVbo_);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::error("shadow map framebuffer incomplete: shadows off");
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
  for (const Program& p : mesh_)
    if (p.id) glDeleteProgram(p.id);
  for (const Program* p : {&sprite_, &shadow_, &depth_, &sky_, &hill_, &cloud_, &line_, &ground_})
    if (p->id) glDeleteProgram(p->id);
  for (GLuint vao : {hillVao_, skyVao_, groundVao_, cloudVao_}) glDeleteVertexArrays(1, &vao);
  for (GLuint b : {hillVbo_, skyVbo_, skyIbo_, groundVbo_, groundIbo_, cloudVbo_, cloudIbo_})
    glDeleteBuffers(1, &b);
  glDeleteVertexArrays(kLineBuffers, lineVao_);
  glDeleteBuffers(kLineBuffers, lineVbo_);
  glDeleteTextures(1, &groundTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
}

namespace {

GLuint vertexArray(const std::vector<float>& v, int components, GLuint& vbo, GLuint& ibo,
                   const std::vector<uint32_t>* idx) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
               GL_STATIC_DRAW);
  if (idx) {
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx->size() * sizeof(uint32_t)),
                 idx->data(), GL_STATIC_DRAW);
  }
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, components, GL_FLOAT, GL_FALSE,
                        components * static_cast<GLsizei>(sizeof(float)), nullptr);
  glBindVertexArray(0);
  return vao;
}

// Indices of a (columns+1) x (rows+1) vertex grid as triangles.
std::vector<uint32_t> gridIndices(int columns, int rows) {
  std::vector<uint32_t> idx;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      uint32_t a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
      idx.insert(idx.end(), {a, b, e, a, e, d});
    }
  return idx;
}

}  // namespace

void SceneRenderer::buildBackdrop() {
  // Hills: triangle strips, one per range, from a little below the horizon up to the crest.
  std::vector<float> v;
  const int kSteps = 240;
  for (int range = 0; range < 2; ++range) {
    size_t before = v.size();
    for (int i = 0; i <= kSteps; ++i) {
      float az = 2 * kPi * i / kSteps;
      for (int top = 0; top < 2; ++top) {
        float e = top ? hillHeight(range, az) : -0.03f;
        v.insert(v.end(), {std::sin(az) * std::cos(e), std::sin(e), std::cos(az) * std::cos(e),
                           static_cast<float>(top)});
      }
    }
    hillVertices_[range] = static_cast<int>((v.size() - before) / 4);
  }
  GLuint noIndices = 0;
  hillVao_ = vertexArray(v, 4, hillVbo_, noIndices, nullptr);

  // Sky dome: rings packed close together near the horizon, where the colour changes most.
  // It stops at the horizon: the far hills stand above it all round and reach below it,
  // the ground covers what lies lower, and the frame's clear (the horizon's colour) fills
  // what the ground leaves, so a software rasteriser does not test that band's depth once
  // more for nothing.
  const int kAround = 48, kRings = 12;
  std::vector<float> rings;
  for (int r = 0; r <= kRings; ++r) {
    float t = static_cast<float>(r) / kRings;
    rings.push_back(t * t * (kPi / 2));
  }
  v.clear();
  for (float e : rings) {
    for (int i = 0; i <= kAround; ++i) {
      float az = 2 * kPi * i / kAround;
      v.insert(v.end(), {std::sin(az) * std::cos(e), std::sin(e), std::cos(az) * std::cos(e)});
    }
  }
  std::vector<uint32_t> idx = gridIndices(kAround, static_cast<int>(rings.size()) - 1);
  skyIndices_ = static_cast<int>(idx.size());
  skyVao_ = vertexArray(v, 3, skyVbo_, skyIbo_, &idx);

  // Ground grid over -1..1, finer in the middle (under the camera) and coarse at the rim.
  // The haze needs the vertices, and cells small enough near the camera to be left out
  // where the town's ground covers them.
  v.clear();
  groundGrid_.clear();
  for (int r = 0; r <= kGroundCells; ++r)
    for (int c = 0; c <= kGroundCells; ++c) {
      float x = static_cast<float>(c) / kGroundCells * 2 - 1;
      float z = static_cast<float>(r) / kGroundCells * 2 - 1;
      groundGrid_.emplace_back(x * std::abs(x), z * std::abs(z));
      v.insert(v.end(), {groundGrid_.back().x, groundGrid_.back().y});
    }
  idx = gridIndices(kGroundCells, kGroundCells);
  groundVao_ = vertexArray(v, 2, groundVbo_, groundIbo_, &idx);
  groundShown_ = idx;
}

// The cloud picture turned into a grid of coloured vertices, once, when the sky is
// first drawn: its soft rim becomes a fade into the sky's own colour.
void SceneRenderer::buildClouds() {
  cloudsBuilt_ = true;
  PixelImage img;
  const std::string path = pictures_.folder() + "/cloud.png";
  if (!readPng(path, img) || img.empty()) {
    log::error("picture not found: cloud (" + path + ")");
    return;
  }
  cloudAspect_ = static_cast<float>(img.width) / img.height;
  const int kColumns = 48, kRows = 24;  // cells of a few pixels at the clouds' size on screen
  std::vector<float> v;
  std::vector<float> alpha;
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c) {
      // The mean of the picture over the cell around this vertex, weighted by cover.
      int x0 = (c * 2 - 1) * img.width / (kColumns * 2),
          x1 = (c * 2 + 1) * img.width / (kColumns * 2);
      int y0 = (r * 2 - 1) * img.height / (kRows * 2), y1 = (r * 2 + 1) * img.height / (kRows * 2);
      double sum[3] = {0, 0, 0}, cover = 0;
      int n = 0;
      for (int y = std::max(y0, 0); y < std::min(y1, img.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, img.width); ++x) {
          const uint8_t* p = img.at(x, y);
          double a = p[3] / 255.0;
          for (int k = 0; k < 3; ++k) sum[k] += p[k] / 255.0 * a;
          cover += a;
          ++n;
        }
      float a = n ? static_cast<float>(cover / n) : 0.0f;
      float rgb[3] = {1, 1, 1};
      if (cover > 0)
        for (int k = 0; k < 3; ++k) rgb[k] = static_cast<float>(sum[k] / cover);
      v.insert(v.end(), {static_cast<float>(c) / kColumns - 0.5f,
                         0.5f - static_cast<float>(r) / kRows, rgb[0], rgb[1], rgb[2], a});
      alpha.push_back(a);
    }
  std::vector<uint32_t> idx;
  for (uint32_t t : gridIndices(kColumns, kRows)) idx.push_back(t);
  // Cells clear at every corner add nothing.
  std::vector<uint32_t> kept;
  for (size_t i = 0; i + 2 < idx.size(); i += 3)
    if (alpha[idx[i]] > 0.004f || alpha[idx[i + 1]] > 0.004f || alpha[idx[i + 2]] > 0.004f)
      kept.insert(kept.end(), {idx[i], idx[i + 1], idx[i + 2]});
  cloudIndices_ = static_cast<int>(kept.size());
  glGenVertexArrays(1, &cloudVao_);
  glBindVertexArray(cloudVao_);
  glGenBuffers(1, &cloudVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, cloudVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &cloudIbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cloudIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(kept.size() * sizeof(uint32_t)),
               kept.data(), GL_STATIC_DRAW);
  const GLsizei stride = 6 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

void SceneRenderer::buildPrograms() {
  namespace sh = gl::shaders;
  gl::ProgramBuilder builder;
  auto build = [&builder](Program& p, const char* name, const char* vs, const char* fs) {
    p.id = builder.build(name, vs, fs);
    p.u = locate(p.id);
  };
  // Untextured materials skip the texture fetch, which a software rasteriser pays dearly for.
  const char* meshNames[kMeshPrograms] = {"flat", "flat shadowed", "textured", "textured shadowed"};
  for (int i = 0; i < kMeshPrograms; ++i) {
    std::string fs = std::string("#define TEXTURED ") + (i >= kTextured ? "1" : "0") +
                     "\n#define SHADOWED " + (i % 2 ? "1" : "0") + "\n" + sh::kMeshFrag;
    build(mesh_[i], meshNames[i], sh::kMeshVert, fs.c_str());
  }
  build(sprite_, "sprite", sh::kSpriteVert, sh::kSpriteFrag);
  build(shadow_, "shadow", sh::kCasterVert, sh::kCasterCutoutFrag);
  build(depth_, "depth", sh::kCasterVert, sh::kCasterSolidFrag);
  build(sky_, "sky", sh::kSkyVert, sh::kVertexColorFrag);
  build(cloud_, "clouds", sh::kCloudsVert, sh::kVertexColorFrag);
  build(hill_, "hills", sh::kHillsVert, sh::kHillsFrag);
  build(line_, "line", sh::kLineVert, sh::kLineFrag);
  build(ground_, "ground", sh::kGroundVert, sh::kGroundFrag);
  glUseProgram(0);
}

Camera* SceneRenderer::topCamera(Engine& engine) { return activeCamera(engine); }

void SceneRenderer::setMeshUniforms(const Program& p, const View& v) {
  const Uniforms& u = p.u;
  glUseProgram(p.id);
  setMat4(u.viewProj, v.viewProj);
  setMat4(u.lightViewProj, v.lightViewProj);
  glUniform1f(u.shadowOn, v.shadows ? 1.0f : 0.0f);
  setVec3(u.lightDir, v.lightDir);
  setVec3(u.lightColor, v.lightColor);
  setVec3(u.ambientSky, v.ambientSky);
  setVec3(u.ambientGround, v.ambientGround);
  setVec3(u.camPos, v.camPos);
  setVec3(u.fogColor, v.horizon);
  glUniform1f(u.fogDensity, v.fogDensity);
  glUniform1f(u.fogMax, 0.85f);
  glUniform1f(u.shadowOffset, kShadowRadius * 2 / shadowSize_ * 1.5f);
  glUniform2f(u.bend, 0, 0);
}

void SceneRenderer::setSkyUniforms(const Program& p, const View& v) {
  const Uniforms& u = p.u;
  glUseProgram(p.id);
  setMat4(u.viewProj, v.viewProj);
  setVec3(u.camPos, v.camPos);
  setVec3(u.zenith, v.zenith);
  setVec3(u.horizon, v.horizon);
  setVec3(u.sunDir, -v.lightDir);
  setVec3(u.sunColor, Vec3(1.0f, 0.93f, 0.75f));
}

void SceneRenderer::draw(Engine& engine, int width, int height, GLuint target) {
  prepare(engine, width, height);
  render(target);
}

uint64_t SceneRenderer::prepare(Engine& engine, int width, int height) {
  if (!ok_) return 0;
  meshes_.sweep();
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!view_) view_ = std::make_unique<View>();
  Camera* cam = topCamera(engine);
  hasCamera_ = cam != nullptr;
  if (!cam) {
    if (!warnedNoCamera_) log::info("no active camera: the view shows only the interface");
    warnedNoCamera_ = true;
    view_->width = width;
    view_->height = height;
    FrameKey k;
    k.add(view_->width);
    k.add(view_->height);
    return k.value();
  }

  View& v = *view_;
  v = View();
  v.width = width;
  v.height = height;
  const Transform& ct = cam->transform();
  v.camPos = ct.position();
  v.camForward = ct.forward();
  Mat4 camWorld = glm::translate(Mat4(1), v.camPos) * glm::mat4_cast(ct.rotation());
  v.view = glm::inverse(camWorld);
  v.nearClip = std::max(cam->nearClip, 0.01f);
  v.farClip = std::max(cam->farClip, v.nearClip + 1.0f);
  v.proj = glm::perspectiveLH_NO(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 170.0f)),
                                 static_cast<float>(width) / height, v.nearClip, v.farClip);
  v.viewProj = v.proj * v.view;

  Vec3 clear = rgb(cam->clearColor);
  v.zenith = clear * Vec3(0.78f, 0.86f, 0.97f);
  v.horizon = glm::mix(clear, Vec3(0.9f, 0.93f, 0.96f), 0.5f);
  v.ambientSky = glm::mix(clear, Vec3(1), 0.5f) * 0.5f;
  v.ambientGround = Vec3(0.36f, 0.33f, 0.30f);

  Light* light = nullptr;
  for (Light* l : engine.findObjectsOfType<Light>())
    if (l->isActiveAndEnabled()) {
      light = l;
      break;
    }
  if (light) {
    v.lightDir = normalizedOrZero(light->transform().forward());
    if (v.lightDir == Vec3(0)) v.lightDir = Vec3(0, -1, 0);
    v.lightColor = rgb(light->color) * light->intensity * 0.78f;
    v.shadows = light->shadows && shadowFbo_;
  } else {
    v.lightColor = Vec3(0.7f);
  }

  // Everything that draws this frame, from one walk over the meshes.
  std::vector<Item>& items = items_;
  std::vector<Line>& lines = lines_;
  items.clear();
  lines.clear();
  for (MeshRenderer* mr : engine.findObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled()) continue;
    if (mr->thinLine) {
      Mat4 w = mr->transform().localToWorld();
      // The segment runs along the box's longest axis; its radius is the box's thickness.
      float len[3] = {glm::length(Vec3(w[0])), glm::length(Vec3(w[1])), glm::length(Vec3(w[2]))};
      int k = static_cast<int>(std::max_element(len, len + 3) - len);
      Line l;
      l.radius = 0.5f * std::max(len[(k + 1) % 3], len[(k + 2) % 3]);
      Vec3 center(w[3]), half = Vec3(w[k]) * 0.5f;
      l.a = center - half;
      l.b = center + half;
      l.color = {0.1f, 0.1f, 0.1f, 1};
      if (const Material* m = mr->material(0)) {
        l.color = m->color;
        if (!m->texture.empty()) {
          // A thread picture tints the string by its mean colour.
          const Color& mean = pictures_.get(m->texture.name).mean;
          l.color = {l.color.r * mean.r, l.color.g * mean.g, l.color.b * mean.b, l.color.a};
        }
      }
      lines.push_back(l);
      continue;
    }
    Item it;
    it.mesh = mr;
    it.gpu = meshes_.get(mr->mesh);
    if (!it.gpu) continue;
    it.model = mr->transform().localToWorld();
    const Material* m0 = mr->material(0);
    it.transparent = m0 && m0->color.a < 0.999f;
    it.castShadows = mr->castShadows && !it.transparent;
    it.viewDepth = (v.view * it.model[3]).z;
    float scale = std::max({glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[1])),
                            glm::length(Vec3(it.model[2]))});
    it.farDepth = it.viewDepth + it.gpu->radius * scale;
    items.push_back(it);
  }
  const GpuMesh* spriteMesh = meshes_.get(spriteGrid_);
  for (SpriteRenderer* sr : engine.findObjectsOfType<SpriteRenderer>()) {
    if (!sr->enabled() || sr->picture.empty()) continue;
    Item it;
    it.sprite = sr;
    it.gpu = spriteMesh;
    it.model = sr->transform().localToWorld() *
               glm::scale(Mat4(1), Vec3(sr->size.x, sr->size.y, std::max(sr->size.x, 1e-3f)));
    it.bend = bendOf(sr->gameObject());
    it.transparent = true;
    it.castShadows = sr->castShadows;
    it.viewDepth = (v.view * it.model[3]).z;
    items.push_back(it);
  }

  // The clouds drift with the game's time: a paused match shows a still picture.
  cloudDrift_ = static_cast<float>(std::fmod(engine.gameTime() * 0.004, 2 * kPi));
  return viewKey(v, items, lines, cloudDrift_);
}

void SceneRenderer::render(GLuint target) {
  if (!ok_ || !view_) return;
  renderedNumbers_ = viewNumbers_;
  View& v = *view_;
  const std::vector<Item>& items = items_;
  const int width = v.width, height = v.height;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!hasCamera_) {
    Color c = Camera().clearColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(gl::kClearFrame);
    return;
  }

  if (v.shadows) drawShadowMap(items, v);

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  // The sky dome covers every pixel that nothing else does, but a cleared frame is still
  // cheaper for a software rasteriser to draw into than one it must keep.
  glClearColor(v.horizon.r, v.horizon.g, v.horizon.b, 1);
  glClear(gl::kClearFrame);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  drawOpaque(items, v);
  drawGround(items, v);
  drawLines(lines_, v);
  drawBackdrop(v, cloudDrift_);

  // Pictures and see-through materials, far to near.
  std::vector<const Item*> see;
  for (const Item& it : items)
    if (it.transparent) see.push_back(&it);
  std::stable_sort(see.begin(), see.end(),
                   [](const Item* a, const Item* b) { return a->viewDepth > b->viewDepth; });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LESS);
  setMeshUniforms(sprite_, v);
  glUniform1f(sprite_.u.alphaCut, 0.02f);
  for (const Item* it : see) {
    if (it->sprite) {
      drawSprite(*it);
      continue;
    }
    // A see-through mesh: every face in one pass, behind what is drawn, no shadow.
    glDepthMask(GL_FALSE);
    drawMesh(*it, false);
  }

  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
}

namespace {

template <typename T>
void addFloats(std::vector<float>& out, const T& value) {
  const float* f = reinterpret_cast<const float*>(&value);
  out.insert(out.end(), f, f + sizeof value / sizeof(float));
}

}  // namespace

// Everything the view's pixels depend on: the camera, the light, every mesh, picture and
// string with its place, bend and looks, and the clouds. What is counted goes into the
// key; places and colours into numbers compared with a tolerance, as some stay put only
// to the last bit (a turn by nothing renormalises a rotation, back and forth).
uint64_t SceneRenderer::viewKey(const View& v, const std::vector<Item>& items,
                                const std::vector<Line>& lines, float cloudDrift) {
  FrameKey k;
  std::vector<float>& f = viewNumbers_;
  f.clear();
  addFloats(f, v.viewProj);
  addFloats(f, v.lightDir);
  addFloats(f, v.lightColor);
  addFloats(f, v.horizon);
  addFloats(f, v.zenith);
  f.push_back(cloudDrift);
  k.add(v.shadows);
  k.add(v.width);
  k.add(v.height);
  k.add(items.size());
  k.add(lines.size());
  for (const Item& it : items) {
    k.add(it.gpu);
    addFloats(f, it.model);
    addFloats(f, it.bend);
    if (it.sprite) {
      addFloats(f, it.sprite->color);
      k.add(pictures_.get(it.sprite->picture.name).texture);
      k.add(it.sprite->castShadows);
      continue;
    }
    const MeshRenderer& mr = *it.mesh;
    k.add(mr.receiveShadows);
    k.add(it.castShadows);
    for (size_t p = 0; p < it.gpu->parts.size(); ++p) {
      const Material* mat = mr.material(p);
      if (!mat) continue;
      addFloats(f, mat->color);
      if (!mat->texture.empty()) k.add(pictures_.get(mat->texture.name).texture);
    }
  }
  for (const Line& l : lines) addFloats(f, l);
  return k.value();
}

bool SceneRenderer::sameAsRendered() const {
  if (viewNumbers_.size() != renderedNumbers_.size()) return false;
  for (size_t i = 0; i < viewNumbers_.size(); ++i) {
    const float a = viewNumbers_[i], b = renderedNumbers_[i];
    if (std::abs(a - b) > 1e-5f * std::max({1.0f, std::abs(a), std::abs(b)})) return false;
  }
  return true;
}

void SceneRenderer::drawShadowMap(const std::vector<Item>& items, View& v) {
  // An orthographic box around the part of the world in front of the camera.
  const float radius = kShadowRadius;
  Vec3 center = v.camPos + v.camForward * (radius * 0.6f);
  Vec3 up = std::abs(v.lightDir.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // The box steps in whole blocks of texels along all three of the light's axes: edges do
  // not crawl as the camera moves, and within a block the map stays exactly as drawn.
  const Mat4 turn = glm::lookAtLH(Vec3(0), v.lightDir, up);
  const Vec3 at(turn * Vec4(center, 1));
  const float step = 2 * radius / shadowSize_ * 32;
  const Vec3 snapped = glm::floor(at / step) * step;
  Mat4 lightView =
      glm::translate(Mat4(1), Vec3(-snapped.x, -snapped.y, radius * 2.0f - snapped.z)) * turn;
  Mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.5f, radius * 4.0f);
  v.lightViewProj = lightProj * lightView;

  // Only what casts goes into the key: the scenes keep moving things (kites, birds) out
  // of the map, so it is drawn again only when the box steps or the town changes.
  uint64_t key = 1469598103934665603ull;
  auto mixIn = [&key](const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) key = (key ^ b[i]) * 1099511628211ull;
  };
  mixIn(&v.lightViewProj, sizeof(Mat4));
  for (const Item& it : items) {
    if (!it.castShadows) continue;
    mixIn(&it.model, sizeof(Mat4));
    mixIn(&it.bend, sizeof(Vec2));
    mixIn(&it.gpu, sizeof(it.gpu));
    if (it.sprite) {
      GLuint t = pictures_.get(it.sprite->picture.name).texture;
      mixIn(&t, sizeof(t));
    }
  }
  if (key == shadowKey_) return;
  shadowKey_ = key;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The outermost texels stay clear: a lookup past the map's edge then reads "lit".
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, shadowSize_ - 2, shadowSize_ - 2);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glActiveTexture(GL_TEXTURE0);
  // Solid meshes first, then the cut-out pictures, each with its own program.
  for (const Program* program : {&depth_, &shadow_}) {
    const Uniforms& u = program->u;
    glUseProgram(program->id);
    setMat4(u.lightViewProj, v.lightViewProj);
    for (const Item& it : items) {
      if (!it.castShadows || (it.sprite != nullptr) != (program == &shadow_)) continue;
      const GpuMesh& m = *it.gpu;
      // A closed mesh's nearest surface faces the light: its back faces add nothing.
      if (m.closed)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      setMat4(u.model, it.model);
      glUniform2f(u.bend, it.bend.x, it.bend.y);
      if (it.sprite) {
        glBindTexture(GL_TEXTURE_2D, pictures_.get(it.sprite->picture.name).texture);
        glUniform1f(u.alphaCut, 0.5f);
      }
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
}

namespace {

Color partColor(const MeshRenderer& mr, size_t p) {
  const Material* mat = mr.material(p);
  return mat ? mat->color : (mr.material(0) ? mr.material(0)->color : Color{});
}

}  // namespace

// Opaque meshes near to far, so that what is hidden fails the depth test before it is
// shaded. One draw per part: splitting off the faces turned from the sun to spare their
// shadow lookup cost more in draw calls than the lookups, and so did merging still
// meshes into one buffer. Houses wholly behind nearer boxes are not drawn: each of their
// hidden pixels would still be rasterised and depth tested, in all a third of the view.
void SceneRenderer::drawOpaque(const std::vector<Item>& items, const View& v) {
  std::vector<const Item*> order;
  occlusion_.reset(v.width, v.height, v.view, v.proj, v.nearClip);
  for (const Item& it : items) {
    if (it.transparent) continue;
    order.push_back(&it);
    if (it.gpu->closed && it.mesh->mesh == unitCube()) occlusion_.addBox(it.model);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const Item* a, const Item* b) { return a->farDepth < b->farDepth; });
  for (const Program& p : mesh_) setMeshUniforms(p, v);
  for (const Item* it : order) {
    if (occlusion_.hidden(it->model, it->gpu->boxMin, it->gpu->boxMax)) continue;
    drawMesh(*it, v.shadows && it->mesh->receiveShadows);
  }
}

// One draw per part, switching program only where a part's texture or shadow differs.
void SceneRenderer::drawMesh(const Item& it, bool shadowed) {
  const GpuMesh& m = *it.gpu;
  const MeshRenderer& mr = *it.mesh;
  if (m.closed) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glBindVertexArray(m.vao);
  const Program* current = nullptr;
  for (size_t p = 0; p < m.parts.size(); ++p) {
    const Color c = partColor(mr, p);
    const Material* mat = mr.material(p);
    Picture tex = mat ? mat->texture : Picture{};
    const Program& prog = mesh_[(tex.empty() ? kFlat : kTextured) + (shadowed ? 1 : 0)];
    if (&prog != current) {
      current = &prog;
      glUseProgram(prog.id);
      setMat4(prog.u.model, it.model);
      glUniform1f(prog.u.twoSided, m.closed ? 0.0f : 1.0f);
    }
    glUniform4f(prog.u.color, c.r, c.g, c.b, c.a);
    if (!tex.empty()) glBindTexture(GL_TEXTURE_2D, pictures_.get(tex.name).texture);
    glDrawElements(
        GL_TRIANGLES, m.parts[p].count, GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(m.parts[p].first) * sizeof(uint32_t)));
  }
}

void SceneRenderer::drawGround(const std::vector<Item>& items, const View& v) {
  // An endless field under the camera that fades into the haze.
  if (v.camPos.y <= kGroundY) return;
  const Vec3 grass(0.56f, 0.66f, 0.38f);
  float ndl = std::max(-v.lightDir.y, 0.0f);
  Vec3 shaded = grass * v.ambientSky * 1.15f;
  Vec3 lit = shaded + grass * v.lightColor * ndl;
  const Uniforms& u = ground_.u;
  glUseProgram(ground_.id);
  setMat4(u.viewProj, v.viewProj);
  setMat4(u.lightViewProj, v.lightViewProj);
  setVec3(u.camPos, v.camPos);
  glUniform1f(u.radius, v.farClip * 0.95f);
  glUniform1f(u.groundY, kGroundY);
  glUniform1f(u.tile, 6.0f);  // world units per repeat of the grass texture
  glUniform1f(u.fogDensity, v.fogDensity * 1.6f);
  glUniform1f(u.shadowOn, v.shadows ? 1.0f : 0.0f);
  setVec3(u.lit, lit);
  setVec3(u.shaded, shaded);
  glUniform1f(u.shadowOffset, kShadowRadius * 2 / shadowSize_ * 1.5f);
  setVec3(u.fogColor, v.horizon);
  glBindTexture(GL_TEXTURE_2D, groundTex_);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(groundVao_);
  const float radius = v.farClip * 0.95f;
  // Cells under the top of an upright box that the eye looks down on never show: the
  // box's top hides them. Everything else is drawn as the grid has it.
  struct Footprint {
    Vec2 centre, u, w;  // the box's half axes across the ground
  };
  std::vector<Footprint> covers;
  for (const Item& it : items) {
    if (it.transparent || !it.gpu->closed || it.mesh->mesh != unitCube()) continue;
    const Mat4& m = it.model;
    if (m[0].y != 0 || m[2].y != 0 || m[1].x != 0 || m[1].z != 0) continue;  // not upright
    const float top = m[3].y + 0.5f * std::abs(m[1].y), bottom = m[3].y - 0.5f * std::abs(m[1].y);
    if (!(bottom <= kGroundY && top > kGroundY && v.camPos.y > top)) continue;
    const Vec2 u(m[0].x, m[0].z), w(m[2].x, m[2].z);
    if (std::abs(glm::dot(u, w)) > 1e-4f * glm::length(u) * glm::length(w)) continue;  // sheared
    covers.push_back({Vec2(m[3].x, m[3].z), u * 0.5f, w * 0.5f});
  }
  auto covered = [&](Vec2 p) {
    for (const Footprint& f : covers) {
      const Vec2 d = p - f.centre;
      // A little inside the edges: the box's own rounding never uncovers the ground.
      if (std::abs(glm::dot(d, f.u)) < glm::dot(f.u, f.u) * 0.999f - 0.01f &&
          std::abs(glm::dot(d, f.w)) < glm::dot(f.w, f.w) * 0.999f - 0.01f)
        return true;
    }
    return false;
  };
  groundKept_.clear();
  const Vec2 cam(v.camPos.x, v.camPos.z);
  const int n = kGroundCells + 1;
  for (int r = 0; r < kGroundCells; ++r)
    for (int c = 0; c < kGroundCells; ++c) {
      const uint32_t a = r * n + c, b = a + 1, d = a + n, e = d + 1;
      bool hidden = !covers.empty();
      for (uint32_t k : {a, b, d, e}) hidden = hidden && covered(cam + groundGrid_[k] * radius);
      if (!hidden) groundKept_.insert(groundKept_.end(), {a, b, e, a, e, d});
    }
  if (groundKept_ != groundShown_) {
    groundShown_ = groundKept_;
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(groundKept_.size() * sizeof(uint32_t)),
                    groundKept_.data());
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(groundKept_.size()), GL_UNSIGNED_INT, nullptr);
}

// Hills, clouds and sky fill what the scene leaves uncovered, at the far plane.
void SceneRenderer::drawBackdrop(const View& v, float cloudDrift) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glUseProgram(hill_.id);
  setMat4(hill_.u.viewProj, v.viewProj);
  setVec3(hill_.u.camPos, v.camPos);
  glUniform1f(hill_.u.distance, v.farClip * 0.5f);
  glBindVertexArray(hillVao_);
  const Vec3 crest[2] = {glm::mix(v.horizon, Vec3(0.42f, 0.55f, 0.62f), 0.6f),
                         Vec3(0.45f, 0.6f, 0.45f)};
  const Vec3 foot[2] = {glm::mix(v.horizon, crest[0], 0.25f), glm::mix(v.horizon, crest[1], 0.3f)};
  int first = 0;
  for (int range = 0; range < 2; ++range) {
    setVec3(hill_.u.crest, crest[range]);
    setVec3(hill_.u.foot, foot[range]);
    glDrawArrays(GL_TRIANGLE_STRIP, first, hillVertices_[range]);
    first += hillVertices_[range];
  }

  glDepthMask(GL_FALSE);
  setSkyUniforms(sky_, v);
  glUniform1f(sky_.u.distance, v.farClip * 0.5f);
  glBindVertexArray(skyVao_);
  glDrawElements(GL_TRIANGLES, skyIndices_, GL_UNSIGNED_INT, nullptr);

  // Far-off clouds at fixed directions that drift slowly, over the sky and behind the
  // hills.
  struct CloudSpot {
    float azimuth, elevation, width;
  };
  static const CloudSpot kClouds[] = {
      {0.2f, 0.15f, 0.24f}, {0.8f, 0.26f, 0.18f}, {-0.6f, 0.11f, 0.27f}, {1.7f, 0.17f, 0.22f},
      {2.6f, 0.12f, 0.26f}, {-1.5f, 0.21f, 0.2f}, {-2.4f, 0.14f, 0.25f},
  };
  if (!cloudsBuilt_) buildClouds();
  if (cloudIndices_ > 0) {
    setSkyUniforms(cloud_, v);
    glUniform1f(cloud_.u.opacity, 0.92f);
    glBindVertexArray(cloudVao_);
    const float dist = v.farClip * 0.4f;
    for (const CloudSpot& c : kClouds) {
      float az = c.azimuth + cloudDrift;
      Vec3 dir(std::sin(az) * std::cos(c.elevation), std::sin(c.elevation),
               std::cos(az) * std::cos(c.elevation));
      if (glm::dot(dir, v.camForward) < -0.2f) continue;
      Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
      Vec3 up = glm::cross(dir, right);
      float w = c.width * dist, h = w / cloudAspect_;
      Mat4 model(Vec4(right * w, 0), Vec4(up * h, 0), Vec4(dir, 0), Vec4(v.camPos + dir * dist, 1));
      setMat4(cloud_.u.model, model);
      glDrawElements(GL_TRIANGLES, cloudIndices_, GL_UNSIGNED_INT, nullptr);
    }
  }

  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::drawSprite(const Item& it) {
  const GpuMesh& m = *it.gpu;
  const SpriteRenderer& s = *it.sprite;
  const Uniforms& u = sprite_.u;
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glUseProgram(sprite_.id);
  setMat4(u.model, it.model);
  glUniform2f(u.bend, it.bend.x, it.bend.y);
  glBindTexture(GL_TEXTURE_2D, pictures_.get(s.picture.name).texture);
  glUniform4f(u.color, s.color.r, s.color.g, s.color.b, s.color.a);
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::drawLines(const std::vector<Line>& lines, const View& v) {
  if (lines.empty()) return;
  lineData_.clear();
  const float corners[6][2] = {{-1, 0}, {1, 0}, {1, 1}, {-1, 0}, {1, 1}, {-1, 1}};
  for (const Line& l : lines)
    for (const auto& cr : corners)
      lineData_.insert(lineData_.end(), {l.a.x, l.a.y, l.a.z, l.b.x, l.b.y, l.b.z, cr[0], cr[1],
                                         l.radius, l.color.r, l.color.g, l.color.b, l.color.a});
  const int slot = lineNext_;
  lineNext_ = (lineNext_ + 1) % kLineBuffers;
  glBindVertexArray(lineVao_[slot]);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_[slot]);
  size_t bytes = lineData_.size() * sizeof(float);
  if (bytes > lineCapacity_[slot]) {
    lineCapacity_[slot] = std::max(bytes, lineCapacity_[slot] * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_[slot]), nullptr,
                 GL_DYNAMIC_DRAW);
    const GLsizei stride = 13 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(9 * sizeof(float)));
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), lineData_.data());
  const Uniforms& u = line_.u;
  glUseProgram(line_.id);
  setMat4(u.view, v.view);
  setMat4(u.proj, v.proj);
  glUniform2f(u.viewport, static_cast<float>(v.width), static_cast<float>(v.height));
  glUniform1f(u.nearClip, v.nearClip);
  glUniform1f(u.minPixels, kMinLinePixels);
  setVec3(u.fogColor, v.horizon);
  glUniform1f(u.fogDensity, v.fogDensity);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lines.size() * 6));
}

}  // namespace eng
