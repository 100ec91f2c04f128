#include "backend/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Renderers.h"

namespace eng {

namespace {

// ---- shaders (bodies only: the #version line is added per platform) ----

const char* kLitVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uBend;  // x: bend of the sides, y: squeeze of the height
uniform vec3 uCamPos;
uniform float uFogDensity;
uniform float uFogMax;
uniform float uShadowOffset;  // world units along the normal: keeps surfaces off their own shadow
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out float vFog;
void main() {
  vec3 p = aPos;
  p.z += uBend.x * p.x * p.x * 4.0;
  p.y *= 1.0 + uBend.y;
  vec4 w = uModel * vec4(p, 1.0);
  vNormal = mat3(uModel) * aNormal;
  vUv = aUv;
  vLight = uLightViewProj * vec4(w.xyz + normalize(vNormal) * uShadowOffset, 1.0);
  vFog = min(1.0 - exp(-length(w.xyz - uCamPos) * uFogDensity), uFogMax);
  gl_Position = uViewProj * w;
}
)";

// Shared by meshes and pictures: one light, hemisphere ambient, a shadow map looked up
// with the hardware's 2x2 filter, and haze towards the horizon colour.
const char* kLitFsHead = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
in float vFog;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec4 uColor;
uniform float uShadowOn;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
out vec4 fragColor;
float shadowAt(vec4 lp) {
  vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
  if (uShadowOn < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
    return 1.0;
  return texture(uShadow, p);
}
vec3 hazed(vec3 c) { return mix(c, uFogColor, vFog); }
)";

const char* kLitFsMain = R"(
void main() {
  vec4 c = TEXEL * uColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec3 amb = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 lit = c.rgb * (amb + uLightColor * ndl * shadowAt(vLight));
  fragColor = vec4(hazed(lit), c.a);
}
)";

// Pictures: unlit but for a touch of shadow, cut out where they are clear.
const char* kSpriteFsMain = R"(
uniform float uAlphaCut;
void main() {
  vec4 c = texture(uTex, vUv) * uColor;
  if (c.a < uAlphaCut) discard;
  fragColor = vec4(hazed(c.rgb * mix(0.8, 1.0, shadowAt(vLight))), c.a);
}
)";

const char* kShadowVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
uniform vec2 uBend;
out vec2 vUv;
void main() {
  vec3 p = aPos;
  p.z += uBend.x * p.x * p.x * 4.0;
  p.y *= 1.0 + uBend.y;
  vUv = aUv;
  gl_Position = uLightViewProj * (uModel * vec4(p, 1.0));
}
)";

const char* kShadowFs = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uTex;
uniform float uAlphaCut;
out vec4 fragColor;
void main() {
  if (texture(uTex, vUv).a < uAlphaCut) discard;
  fragColor = vec4(1.0);
}
)";

// Solid casters write depth only: no texel to fetch, and with no discard the rasteriser
// can test depth before shading.
const char* kDepthFs = R"(
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky behind everything: a dome coloured per vertex, drawn after the opaque things
// at the far plane so that only uncovered pixels pay for it.
const char* kSkyVs = R"(
precision highp float;
layout(location = 0) in vec3 aDir;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uDistance;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
  float e = max(aDir.y, 0.0);
  vec3 col = mix(uHorizon, uZenith, sqrt(e));
  float s = max(dot(aDir, uSunDir), 0.0);
  float s4 = s * s;
  s4 *= s4;
  float s16 = s4 * s4;
  s16 *= s16;
  col += uSunColor * (s4 * 0.05 + s16 * 0.25);
  float haze = 1.0 / (1.0 + e * 40.0);
  vColor = mix(col, uHorizon, haze * haze * 0.6);
  gl_Position = uViewProj * vec4(uCamPos + aDir * uDistance, 1.0);
  gl_Position.z = gl_Position.w * 0.9999999;  // behind the hills, inside the far plane
}
)";

const char* kSkyFs = R"(
precision highp float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The endless ground: flat, so its light is worked out once; haze comes per vertex
// from a grid that is fine near the camera and coarse far away.
const char* kGroundVs = R"(
precision highp float;
layout(location = 0) in vec2 aPos;  // -1..1, denser towards 0
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uCamPos;
uniform float uRadius;
uniform float uGroundY;
uniform float uTile;
uniform float uFogDensity;
uniform float uShadowOffset;
out vec2 vUv;
out vec4 vLight;
out float vFog;
void main() {
  vec2 off = aPos * uRadius;
  vec4 w = vec4(uCamPos.x + off.x, uGroundY, uCamPos.z + off.y, 1.0);
  // Texture coordinates from the camera's offset kept small, so that precision holds.
  vUv = (mod(uCamPos.xz, uTile) + off) / uTile;
  vLight = uLightViewProj * (w + vec4(0.0, uShadowOffset, 0.0, 0.0));
  vFog = 1.0 - exp(-length(w.xyz - uCamPos) * uFogDensity);
  gl_Position = uViewProj * w;
}
)";

const char* kGroundFs = R"(
precision highp float;
precision highp sampler2DShadow;
in vec2 vUv;
in vec4 vLight;
in float vFog;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform float uShadowOn;
uniform vec3 uLit;     // colour in full light
uniform vec3 uShaded;  // colour in shadow
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  float sh = 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (uShadowOn > 0.5 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
    sh = texture(uShadow, p);
  vec3 c = texture(uTex, vUv).rgb * mix(uShaded, uLit, sh);
  fragColor = vec4(mix(c, uFogColor, vFog), 1.0);
}
)";

// Distant hills: bands of directions placed just in front of the far plane.
const char* kHillVs = R"(
precision highp float;
layout(location = 0) in vec4 aDir;  // xyz: direction, w: 0 at the foot, 1 at the crest
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uDistance;
out float vT;
void main() {
  vT = aDir.w;
  gl_Position = uViewProj * vec4(uCamPos + aDir.xyz * uDistance, 1.0);
  gl_Position.z = gl_Position.w * 0.9999995;
}
)";

const char* kHillFs = R"(
precision highp float;
in float vT;
uniform vec3 uFoot;
uniform vec3 uCrest;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uFoot, uCrest, sqrt(vT)), 1.0);
}
)";

const char* kCloudVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
  gl_Position.z = gl_Position.w * 0.999999;
}
)";

const char* kCloudFs = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * uColor;
}
)";

// String segments as quads widened on screen: never thinner than uMinPixels.
const char* kLineVs = R"(
precision highp float;
layout(location = 0) in vec3 aA;
layout(location = 1) in vec3 aB;
layout(location = 2) in vec3 aCorner;  // x: side -1/+1, y: end 0/1, z: world radius
layout(location = 3) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec2 uViewport;
uniform float uNear;
uniform float uMinPixels;
out vec4 vColor;
out float vDist;
void main() {
  vec4 va = uView * vec4(aA, 1.0);
  vec4 vb = uView * vec4(aB, 1.0);
  vColor = aColor;
  float n = uNear * 1.01;
  if (va.z < n && vb.z < n) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    vDist = 0.0;
    return;
  }
  if (va.z < n) va = mix(va, vb, (n - va.z) / (vb.z - va.z));
  if (vb.z < n) vb = mix(vb, va, (n - vb.z) / (va.z - vb.z));
  vec4 ca = uProj * va;
  vec4 cb = uProj * vb;
  vec2 halfPx = uViewport * 0.5;
  vec2 d = (cb.xy / cb.w - ca.xy / ca.w) * halfPx;
  float len = length(d);
  vec2 dir = len > 1e-4 ? d / len : vec2(1.0, 0.0);
  vec2 nrm = vec2(-dir.y, dir.x);
  bool atB = aCorner.y > 0.5;
  vec4 c = atB ? cb : ca;
  vec4 v = atB ? vb : va;
  float radiusPx = aCorner.z * uProj[1][1] * halfPx.y / v.z;
  float w = max(radiusPx, uMinPixels * 0.5);
  vec2 off = nrm * aCorner.x * w + dir * (atB ? 1.0 : -1.0) * w * 0.5;
  c.xy += off / halfPx * c.w;
  vDist = length(v.xyz);
  gl_Position = c;
}
)";

const char* kLineFs = R"(
precision highp float;
in vec4 vColor;
in float vDist;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  float fog = clamp(1.0 - exp(-vDist * uFogDensity), 0.0, 0.85);
  fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

void setMat4(GLuint p, const char* name, const Mat4& m) {
  glUniformMatrix4fv(gl::uniform(p, name), 1, GL_FALSE, glm::value_ptr(m));
}
void setVec3(GLuint p, const char* name, Vec3 v) {
  glUniform3f(gl::uniform(p, name), v.x, v.y, v.z);
}
void setFloat(GLuint p, const char* name, float f) { glUniform1f(gl::uniform(p, name), f); }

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
  bool transparent = false;
  bool castShadows = false;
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

// A soft, tiling grass texture for the endless ground.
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
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Nearest texel of the nearest level far off: texture filtering is what a software
  // rasteriser spends most on, and this much grass does not need more.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

}  // namespace

SceneRenderer::SceneRenderer(PictureCache& pictures)
    : pictures_(pictures), quad_(unitGrid(1)), spriteGrid_(unitGrid(8)) {
  buildBackdrop();
  buildPrograms();
  ok_ = litProgram_ && flatProgram_ && spriteProgram_ && shadowProgram_ && depthProgram_ &&
        skyProgram_ && hillProgram_ && cloudProgram_ && lineProgram_ && groundProgram_;
  groundTex_ = makeGroundTexture();

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);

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
  for (GLuint p : {litProgram_, flatProgram_, spriteProgram_, shadowProgram_, depthProgram_,
                   skyProgram_, hillProgram_, cloudProgram_, lineProgram_, groundProgram_})
    if (p) glDeleteProgram(p);
  for (GLuint vao : {hillVao_, skyVao_, groundVao_}) glDeleteVertexArrays(1, &vao);
  for (GLuint b : {hillVbo_, skyVbo_, skyIbo_, groundVbo_, groundIbo_}) glDeleteBuffers(1, &b);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &lineVbo_);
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
  const int kAround = 48, kRings = 24;
  v.clear();
  for (int r = 0; r <= kRings; ++r) {
    float t = static_cast<float>(r) / kRings * 2 - 1;  // -1 straight down .. 1 straight up
    float e = (t < 0 ? -1.0f : 1.0f) * t * t * (kPi / 2);
    for (int i = 0; i <= kAround; ++i) {
      float az = 2 * kPi * i / kAround;
      v.insert(v.end(), {std::sin(az) * std::cos(e), std::sin(e), std::cos(az) * std::cos(e)});
    }
  }
  std::vector<uint32_t> idx = gridIndices(kAround, kRings);
  skyIndices_ = static_cast<int>(idx.size());
  skyVao_ = vertexArray(v, 3, skyVbo_, skyIbo_, &idx);

  // Ground grid over -1..1, fine in the middle (under the camera) and coarse at the rim.
  const int kCells = 40;
  v.clear();
  for (int r = 0; r <= kCells; ++r)
    for (int c = 0; c <= kCells; ++c) {
      float x = static_cast<float>(c) / kCells * 2 - 1, z = static_cast<float>(r) / kCells * 2 - 1;
      v.insert(v.end(), {x * std::abs(x) * std::abs(x), z * std::abs(z) * std::abs(z)});
    }
  idx = gridIndices(kCells, kCells);
  groundIndices_ = static_cast<int>(idx.size());
  groundVao_ = vertexArray(v, 2, groundVbo_, groundIbo_, &idx);
}

void SceneRenderer::buildPrograms() {
  // Untextured materials skip the texture fetch, which a software rasteriser pays dearly for.
  std::string litMain = kLitFsMain;
  std::string flatMain = litMain;
  litMain.replace(litMain.find("TEXEL"), 5, "texture(uTex, vUv)");
  flatMain.replace(flatMain.find("TEXEL"), 5, "vec4(1.0)");
  litProgram_ = gl::buildProgram("lit", kLitVs, (kLitFsHead + litMain).c_str());
  flatProgram_ = gl::buildProgram("flat", kLitVs, (kLitFsHead + flatMain).c_str());
  spriteProgram_ =
      gl::buildProgram("sprite", kLitVs, (std::string(kLitFsHead) + kSpriteFsMain).c_str());
  shadowProgram_ = gl::buildProgram("shadow", kShadowVs, kShadowFs);
  depthProgram_ = gl::buildProgram("depth", kShadowVs, kDepthFs);
  skyProgram_ = gl::buildProgram("sky", kSkyVs, kSkyFs);
  hillProgram_ = gl::buildProgram("hills", kHillVs, kHillFs);
  cloudProgram_ = gl::buildProgram("clouds", kCloudVs, kCloudFs);
  lineProgram_ = gl::buildProgram("line", kLineVs, kLineFs);
  groundProgram_ = gl::buildProgram("ground", kGroundVs, kGroundFs);
  for (GLuint p :
       {litProgram_, flatProgram_, spriteProgram_, shadowProgram_, cloudProgram_, groundProgram_}) {
    if (!p) continue;
    glUseProgram(p);
    glUniform1i(gl::uniform(p, "uTex"), 0);
    glUniform1i(gl::uniform(p, "uShadow"), 1);
  }
  glUseProgram(0);
}

Camera* SceneRenderer::topCamera(Engine& engine) {
  Camera* best = nullptr;
  for (Camera* c : engine.findObjectsOfType<Camera>())
    if (c->isActiveAndEnabled() && (!best || c->depth >= best->depth)) best = c;
  return best;
}

void SceneRenderer::setLitUniforms(GLuint p, const View& v) {
  glUseProgram(p);
  setMat4(p, "uViewProj", v.viewProj);
  setMat4(p, "uLightViewProj", v.lightViewProj);
  setFloat(p, "uShadowOn", v.shadows ? 1.0f : 0.0f);
  setVec3(p, "uLightDir", v.lightDir);
  setVec3(p, "uLightColor", v.lightColor);
  setVec3(p, "uAmbientSky", v.ambientSky);
  setVec3(p, "uAmbientGround", v.ambientGround);
  setVec3(p, "uCamPos", v.camPos);
  setVec3(p, "uFogColor", v.horizon);
  setFloat(p, "uFogDensity", v.fogDensity);
  setFloat(p, "uFogMax", 0.85f);
  setFloat(p, "uShadowOffset", kShadowRadius * 2 / shadowSize_ * 1.5f);
  glUniform2f(gl::uniform(p, "uBend"), 0, 0);
}

void SceneRenderer::draw(Engine& engine, int width, int height) {
  if (!ok_) return;
  meshes_.sweep();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  drawView(engine, std::max(width, 1), std::max(height, 1));
}

void SceneRenderer::drawView(Engine& engine, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  Camera* cam = topCamera(engine);
  if (!cam) {
    if (!warnedNoCamera_) log::info("no active camera: the view shows only the interface");
    warnedNoCamera_ = true;
    Color c = Camera().clearColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  View v;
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

  // Everything that draws this frame.
  std::vector<Item> items;
  for (MeshRenderer* mr : engine.findObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled() || mr->thinLine) continue;
    Item it;
    it.mesh = mr;
    it.gpu = meshes_.get(mr->mesh);
    if (!it.gpu) continue;
    it.model = mr->transform().localToWorld();
    const Material* m0 = mr->material(0);
    it.transparent = m0 && m0->color.a < 0.999f;
    it.castShadows = mr->castShadows && !it.transparent;
    it.viewDepth = (v.view * it.model[3]).z;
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

  if (v.shadows) drawShadowMap(items, v);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glClear(GL_DEPTH_BUFFER_BIT);  // the sky dome covers every pixel that nothing else does
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  // Near to far would save shading; the scenes are small, so creation order it is.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  setLitUniforms(litProgram_, v);
  setLitUniforms(flatProgram_, v);
  for (const Item& it : items)
    if (!it.transparent) drawItem(it, v);
  drawGround(v);
  drawLines(engine, v);
  drawBackdrop(v, engine.realTime());

  // Pictures and see-through materials, far to near.
  std::vector<const Item*> see;
  for (const Item& it : items)
    if (it.transparent) see.push_back(&it);
  std::stable_sort(see.begin(), see.end(),
                   [](const Item* a, const Item* b) { return a->viewDepth > b->viewDepth; });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LESS);
  setLitUniforms(spriteProgram_, v);
  for (const Item* it : see) drawItem(*it, v);

  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
}

void SceneRenderer::drawShadowMap(const std::vector<Item>& items, View& v) {
  // An orthographic box around the part of the world in front of the camera.
  const float radius = kShadowRadius;
  Vec3 center = v.camPos + v.camForward * (radius * 0.6f);
  Vec3 up = std::abs(v.lightDir.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 lightView = glm::lookAtLH(center - v.lightDir * radius * 2.0f, center, up);
  // Step in whole blocks of texels: edges do not crawl as the camera moves, and the map
  // needs drawing again only when the box steps or a caster moves.
  Vec4 c = lightView * Vec4(center, 1);
  float step = 2 * radius / shadowSize_ * 32;
  Vec3 snap(std::floor(c.x / step) * step - c.x, std::floor(c.y / step) * step - c.y, 0);
  lightView = glm::translate(Mat4(1), snap) * lightView;
  Mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.5f, radius * 4.0f);
  v.lightViewProj = lightProj * lightView;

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
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glActiveTexture(GL_TEXTURE0);
  // Solid meshes first, then the cut-out pictures, each with its own program.
  for (GLuint program : {depthProgram_, shadowProgram_}) {
    glUseProgram(program);
    setMat4(program, "uLightViewProj", v.lightViewProj);
    for (const Item& it : items) {
      if (!it.castShadows || (it.sprite != nullptr) != (program == shadowProgram_)) continue;
      const GpuMesh& m = *it.gpu;
      // A closed mesh's nearest surface faces the light: its back faces add nothing.
      if (m.closed)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      setMat4(program, "uModel", it.model);
      glUniform2f(gl::uniform(program, "uBend"), it.bend.x, it.bend.y);
      if (it.sprite) {
        glBindTexture(GL_TEXTURE_2D, pictures_.get(it.sprite->picture.name).texture);
        setFloat(program, "uAlphaCut", 0.5f);
      }
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::drawGround(const View& v) {
  // An endless field under the camera that fades into the haze.
  if (v.camPos.y <= kGroundY) return;
  const Vec3 grass(0.56f, 0.66f, 0.38f);
  float ndl = std::max(-v.lightDir.y, 0.0f);
  Vec3 shaded = grass * v.ambientSky * 1.15f;
  Vec3 lit = shaded + grass * v.lightColor * ndl;
  glUseProgram(groundProgram_);
  setMat4(groundProgram_, "uViewProj", v.viewProj);
  setMat4(groundProgram_, "uLightViewProj", v.lightViewProj);
  setVec3(groundProgram_, "uCamPos", v.camPos);
  setFloat(groundProgram_, "uRadius", v.farClip * 0.95f);
  setFloat(groundProgram_, "uGroundY", kGroundY);
  setFloat(groundProgram_, "uTile", 6.0f);  // world units per repeat of the grass texture
  setFloat(groundProgram_, "uFogDensity", v.fogDensity * 1.6f);
  setFloat(groundProgram_, "uShadowOn", v.shadows ? 1.0f : 0.0f);
  setVec3(groundProgram_, "uLit", lit);
  setVec3(groundProgram_, "uShaded", shaded);
  setFloat(groundProgram_, "uShadowOffset", kShadowRadius * 2 / shadowSize_ * 1.5f);
  setVec3(groundProgram_, "uFogColor", v.horizon);
  glBindTexture(GL_TEXTURE_2D, groundTex_);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(groundVao_);
  glDrawElements(GL_TRIANGLES, groundIndices_, GL_UNSIGNED_INT, nullptr);
}

// Hills, sky and clouds fill what the scene leaves uncovered, at the far plane.
void SceneRenderer::drawBackdrop(const View& v, double realTime) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glUseProgram(hillProgram_);
  setMat4(hillProgram_, "uViewProj", v.viewProj);
  setVec3(hillProgram_, "uCamPos", v.camPos);
  setFloat(hillProgram_, "uDistance", v.farClip * 0.5f);
  glBindVertexArray(hillVao_);
  const Vec3 crest[2] = {glm::mix(v.horizon, Vec3(0.42f, 0.55f, 0.62f), 0.6f),
                         Vec3(0.45f, 0.6f, 0.45f)};
  const Vec3 foot[2] = {glm::mix(v.horizon, crest[0], 0.25f), glm::mix(v.horizon, crest[1], 0.3f)};
  int first = 0;
  for (int range = 0; range < 2; ++range) {
    setVec3(hillProgram_, "uCrest", crest[range]);
    setVec3(hillProgram_, "uFoot", foot[range]);
    glDrawArrays(GL_TRIANGLE_STRIP, first, hillVertices_[range]);
    first += hillVertices_[range];
  }

  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  setMat4(skyProgram_, "uViewProj", v.viewProj);
  setVec3(skyProgram_, "uCamPos", v.camPos);
  setFloat(skyProgram_, "uDistance", v.farClip * 0.5f);
  setVec3(skyProgram_, "uZenith", v.zenith);
  setVec3(skyProgram_, "uHorizon", v.horizon);
  setVec3(skyProgram_, "uSunDir", -v.lightDir);
  setVec3(skyProgram_, "uSunColor", Vec3(1.0f, 0.93f, 0.75f));
  glBindVertexArray(skyVao_);
  glDrawElements(GL_TRIANGLES, skyIndices_, GL_UNSIGNED_INT, nullptr);

  // Far-off clouds at fixed directions that drift slowly.
  struct CloudSpot {
    float azimuth, elevation, width;
  };
  static const CloudSpot kClouds[] = {
      {0.2f, 0.15f, 0.24f}, {0.8f, 0.26f, 0.18f}, {-0.6f, 0.11f, 0.27f}, {1.7f, 0.17f, 0.22f},
      {2.6f, 0.12f, 0.26f}, {-1.5f, 0.21f, 0.2f}, {-2.4f, 0.14f, 0.25f},
  };
  const GlPicture& pic = pictures_.get("cloud");
  if (!pic.missing) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(cloudProgram_);
    setMat4(cloudProgram_, "uViewProj", v.viewProj);
    glUniform4f(gl::uniform(cloudProgram_, "uColor"), 1, 1, 1, 0.92f);
    glBindTexture(GL_TEXTURE_2D, pic.texture);
    const GpuMesh& m = *meshes_.get(quad_);
    glBindVertexArray(m.vao);
    const float dist = v.farClip * 0.4f;
    float drift = static_cast<float>(std::fmod(realTime * 0.004, 2 * kPi));
    for (const CloudSpot& c : kClouds) {
      float az = c.azimuth + drift;
      Vec3 dir(std::sin(az) * std::cos(c.elevation), std::sin(c.elevation),
               std::cos(az) * std::cos(c.elevation));
      if (glm::dot(dir, v.camForward) < -0.2f) continue;
      Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
      Vec3 up = glm::cross(dir, right);
      float w = c.width * dist, h = w / pic.aspect();
      Mat4 model(Vec4(right * w, 0), Vec4(up * h, 0), Vec4(dir, 0), Vec4(v.camPos + dir * dist, 1));
      setMat4(cloudProgram_, "uModel", model);
      glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void SceneRenderer::drawItem(const Item& it, const View& v) {
  const GpuMesh& m = *it.gpu;
  if (m.closed) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glDepthMask(it.transparent && !it.sprite ? GL_FALSE : GL_TRUE);
  if (it.sprite) {
    const SpriteRenderer& s = *it.sprite;
    glUseProgram(spriteProgram_);
    setMat4(spriteProgram_, "uModel", it.model);
    glUniform2f(gl::uniform(spriteProgram_, "uBend"), it.bend.x, it.bend.y);
    glBindTexture(GL_TEXTURE_2D, pictures_.get(s.picture.name).texture);
    glUniform4f(gl::uniform(spriteProgram_, "uColor"), s.color.r, s.color.g, s.color.b, s.color.a);
    setFloat(spriteProgram_, "uAlphaCut", 0.02f);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    return;
  }
  const MeshRenderer& mr = *it.mesh;
  glBindVertexArray(m.vao);
  GLuint current = 0;
  for (size_t p = 0; p < m.parts.size(); ++p) {
    const Material* mat = mr.material(p);
    Color c = mat ? mat->color : (mr.material(0) ? mr.material(0)->color : Color{});
    Picture tex = mat ? mat->texture : Picture{};
    GLuint program = tex.empty() ? flatProgram_ : litProgram_;
    if (program != current) {
      current = program;
      glUseProgram(program);
      setMat4(program, "uModel", it.model);
      setFloat(program, "uShadowOn", v.shadows && mr.receiveShadows ? 1.0f : 0.0f);
    }
    glUniform4f(gl::uniform(program, "uColor"), c.r, c.g, c.b, c.a);
    if (!tex.empty()) glBindTexture(GL_TEXTURE_2D, pictures_.get(tex.name).texture);
    glDrawElements(
        GL_TRIANGLES, m.parts[p].count, GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(m.parts[p].first) * sizeof(uint32_t)));
  }
}

void SceneRenderer::drawLines(Engine& engine, const View& v) {
  lineData_.clear();
  int count = 0;
  for (MeshRenderer* mr : engine.findObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled() || !mr->thinLine) continue;
    Mat4 w = mr->transform().localToWorld();
    // The segment runs along the box's longest axis; its radius is the box's thickness.
    float len[3] = {glm::length(Vec3(w[0])), glm::length(Vec3(w[1])), glm::length(Vec3(w[2]))};
    int k = static_cast<int>(std::max_element(len, len + 3) - len);
    float radius = 0.5f * std::max(len[(k + 1) % 3], len[(k + 2) % 3]);
    Vec3 center(w[3]), half = Vec3(w[k]) * 0.5f;
    Vec3 a = center - half, b = center + half;
    Color c{0.1f, 0.1f, 0.1f, 1};
    if (const Material* m = mr->material(0)) {
      c = m->color;
      if (!m->texture.empty()) {
        // A thread picture tints the string by its mean colour.
        const Color& mean = pictures_.get(m->texture.name).mean;
        c = {c.r * mean.r, c.g * mean.g, c.b * mean.b, c.a};
      }
    }
    const float corners[6][2] = {{-1, 0}, {1, 0}, {1, 1}, {-1, 0}, {1, 1}, {-1, 1}};
    for (const auto& cr : corners)
      lineData_.insert(lineData_.end(),
                       {a.x, a.y, a.z, b.x, b.y, b.z, cr[0], cr[1], radius, c.r, c.g, c.b, c.a});
    ++count;
  }
  if (count == 0) return;
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  size_t bytes = lineData_.size() * sizeof(float);
  if (bytes > lineCapacity_) {
    lineCapacity_ = std::max(bytes, lineCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_), nullptr, GL_DYNAMIC_DRAW);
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
  glUseProgram(lineProgram_);
  setMat4(lineProgram_, "uView", v.view);
  setMat4(lineProgram_, "uProj", v.proj);
  glUniform2f(gl::uniform(lineProgram_, "uViewport"), static_cast<float>(v.width),
              static_cast<float>(v.height));
  setFloat(lineProgram_, "uNear", v.nearClip);
  setFloat(lineProgram_, "uMinPixels", kMinLinePixels);
  setVec3(lineProgram_, "uFogColor", v.horizon);
  setFloat(lineProgram_, "uFogDensity", v.fogDensity);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDrawArrays(GL_TRIANGLES, 0, count * 6);
}

}  // namespace eng
