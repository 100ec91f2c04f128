/*
 * Generates the house and reel meshes in code and derives the house's materials from its wall
 * colour. Each mesh is put together on the first call to its accessor and kept for the rest of the
 * program, so callers may hold on to the reference. The house's parts are built in the order in
 * which houseMaterials returns its materials, and the two orders have to change together.
 */
#include "scenes/Shapes.h"

#include <cmath>
#include <iterator>

#include "scenes/Palette.h"

namespace kites::shapes {

namespace {

using eng::kBoxFaces;
using eng::Vec2;
using eng::Vec3;

eng::Mesh buildHouse() {
  eng::MeshBuilder m("house");
  const float kRoof = 0.4f, kInner = 0.44f;
  m.beginPart();
  for (int f = 0; f < 4; ++f) {  // walls up to the parapet top
    const eng::BoxFace& face = kBoxFaces[f];
    m.rect(face.n * 0.5f, face.u * 0.5f, face.w * 0.5f, face.n);
  }
  m.rect({0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {0, -1, 0});
  // Parapet top: four strips.
  float band = (0.5f - kInner) * 0.5f, mid = (0.5f + kInner) * 0.5f;
  Vec3 up{0, 1, 0};
  // The strips along x run the full width and those along z stop at kInner, so no corner is
  // covered twice. With kInner at 0.44, band is 0.03 and mid 0.47, which spans 0.44 to 0.5.
  m.rect({0, 0.5f, mid}, {0.5f, 0, 0}, {0, 0, band}, up);
  m.rect({0, 0.5f, -mid}, {0.5f, 0, 0}, {0, 0, band}, up);
  m.rect({mid, 0.5f, 0}, {band, 0, 0}, {0, 0, kInner}, up);
  m.rect({-mid, 0.5f, 0}, {band, 0, 0}, {0, 0, kInner}, up);
  m.endPart();

  m.beginPart();
  m.rect({0, kRoof, 0}, {kInner, 0, 0}, {0, 0, kInner}, up);
  float ph = (0.5f - kRoof) * 0.5f, py = (0.5f + kRoof) * 0.5f;
  for (int f = 0; f < 4; ++f) {  // inner faces of the parapet look inwards
    const eng::BoxFace& face = kBoxFaces[f];
    m.rect(face.n * kInner + Vec3(0, py, 0), face.u * kInner, Vec3(0, ph, 0), -face.n);
  }
  m.endPart();

  m.beginPart();
  // Glass and door stand 0.003 off the walls at 0.5, so that the surfaces do not compete for the
  // same depth.
  const float kOut = 0.503f;
  for (int f = 0; f < 4; ++f) {
    const eng::BoxFace& face = kBoxFaces[f];
    bool front = f == 1;  // the face towards -z gets the door
    for (float y : {-0.12f, 0.16f})
      for (float x : {-0.25f, 0.0f, 0.25f}) {
        // The door reaches from -0.5 up to -0.18 and this window would start at -0.2, so the two
        // would overlap.
        if (front && x == 0.0f && y < 0) continue;
        m.rect(face.n * kOut + face.u * x + Vec3(0, y, 0), face.u * 0.07f, Vec3(0, 0.08f, 0),
               face.n);
      }
    for (float x : {-0.25f, 0.0f, 0.25f}) {
      if (front && x == 0.0f) continue;
      m.rect(face.n * kOut + face.u * x + Vec3(0, -0.36f, 0), face.u * 0.07f, Vec3(0, 0.07f, 0),
             face.n);
    }
    if (front)
      m.rect(face.n * kOut + Vec3(0, -0.34f, 0), face.u * 0.08f, Vec3(0, 0.16f, 0), face.n);
  }
  m.endPart();
  return m.finish();
}

eng::Mesh buildReel() {
  eng::MeshBuilder m("reel");
  const Vec2 profile[] = {{0, -0.5f},    {0.5f, -0.5f}, {0.5f, -0.4f}, {0.32f, -0.4f},
                          {0.32f, 0.4f}, {0.5f, 0.4f},  {0.5f, 0.5f},  {0, 0.5f}};
  const int kSides = 28;
  m.beginPart();
  for (size_t s = 0; s + 1 < std::size(profile); ++s) {
    Vec2 p0 = profile[s], p1 = profile[s + 1];
    Vec2 along = p1 - p0;
    // The quarter turn points outward only while the profile runs from bottom to top: the core's
    // (0, 0.8) becomes (1, 0). Two equal neighbouring points would leave nothing to normalize.
    Vec2 n2 = glm::normalize(Vec2(along.y, -along.x));  // outward in the (r, y) plane
    for (int i = 0; i < kSides; ++i) {
      float a0 = 2 * eng::kPi * i / kSides, a1 = 2 * eng::kPi * (i + 1) / kSides;
      auto at = [](Vec2 p, float a) { return Vec3(p.x * std::cos(a), p.y, p.x * std::sin(a)); };
      auto nrm = [&](float a) {
        return glm::normalize(Vec3(n2.x * std::cos(a), n2.y, n2.x * std::sin(a)));
      };
      float u0 = static_cast<float>(i) / kSides, u1 = static_cast<float>(i + 1) / kSides;
      // The 7 is the number of profile segments, one less than its points, and has to follow any
      // change to them.
      float v0 = static_cast<float>(s) / 7, v1 = static_cast<float>(s + 1) / 7;
      uint32_t a = m.vert(at(p0, a0), nrm(a0), {u0, v0});
      uint32_t b = m.vert(at(p0, a1), nrm(a1), {u1, v0});
      uint32_t c = m.vert(at(p1, a1), nrm(a1), {u1, v1});
      uint32_t d = m.vert(at(p1, a0), nrm(a0), {u0, v1});
      Vec3 out = nrm((a0 + a1) * 0.5f);
      // On the axis two corners of the quad fall together, so each end cap leaves out the triangle
      // that would have no area.
      if (p0.x > 0) m.tri(a, b, c, out);
      if (p1.x > 0) m.tri(a, c, d, out);
    }
  }
  m.endPart();
  return m.finish();
}

}  // namespace

const eng::Mesh& house() {
  static const eng::Mesh mesh = buildHouse();
  return mesh;
}

std::vector<eng::MaterialRef> houseMaterials(const eng::MaterialRef& walls) {
  const eng::Color c = walls->color;
  // A red of 1 becomes 0.90 and a red of 0 becomes 0.12, so even a black wall gets a visible roof.
  const eng::Color roof{c.r * 0.78f + 0.12f, c.g * 0.74f + 0.1f, c.b * 0.7f + 0.08f, c.a};
  return {walls, eng::makeMaterial(walls->name + " roof", roof),
          eng::makeMaterial(walls->name + " glass", palette::kWindowGlass)};
}

const eng::Mesh& reel() {
  static const eng::Mesh mesh = buildReel();
  return mesh;
}

}  // namespace kites::shapes
