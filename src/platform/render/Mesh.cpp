/*
 * Builds triangle meshes by appending vertices and indices to one buffer, which finish hands over
 * as shared immutable data. A part is the run of indices added between beginPart and endPart, so
 * the two must pair up without nesting. Winding is settled in tri alone, through which rect, the
 * cube and the grid all pass.
 */
#include "platform/render/Mesh.h"

namespace eng {

void MeshBuilder::beginPart() {
  data_.parts.push_back({static_cast<int>(data_.indices.size()), 0});
}

void MeshBuilder::endPart() {
  MeshPart& p = data_.parts.back();
  p.count = static_cast<int>(data_.indices.size()) - p.first;
}

uint32_t MeshBuilder::vert(Vec3 p, Vec3 n, Vec2 uv) {
  data_.vertices.push_back({p, n, uv});
  return static_cast<uint32_t>(data_.vertices.size() - 1);
}

void MeshBuilder::tri(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
  const auto& v = data_.vertices;
  Vec3 cr = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
  // The stored order has its cross product against outward: corners (0,0,0), (1,0,0), (0,1,0) give
  // +z, so outward -z keeps them and +z swaps.
  if (glm::dot(cr, outward) > 0) std::swap(b, c);
  data_.indices.insert(data_.indices.end(), {a, b, c});
}

void MeshBuilder::rect(Vec3 c, Vec3 u, Vec3 w, Vec3 n, Vec2 uv0, Vec2 uv1) {
  uint32_t a = vert(c - u - w, n, {uv0.x, uv1.y});
  uint32_t b = vert(c + u - w, n, {uv1.x, uv1.y});
  uint32_t d = vert(c + u + w, n, {uv1.x, uv0.y});
  uint32_t e = vert(c - u + w, n, {uv0.x, uv0.y});
  tri(a, b, d, n);
  tri(a, d, e, n);
}

Mesh MeshBuilder::finish(bool closed) {
  data_.closed = closed;
  // The move empties the builder, so each mesh needs a new one.
  return std::make_shared<const MeshData>(std::move(data_));
}

const BoxFace kBoxFaces[6] = {
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

const Mesh& unitCube() {
  static const Mesh cube = [] {
    MeshBuilder m("cube");
    m.beginPart();
    // Faces share no vertices, so each corner keeps its own face's normal.
    for (const BoxFace& f : kBoxFaces) m.rect(f.n * 0.5f, f.u * 0.5f, f.w * 0.5f, f.n);
    m.endPart();
    return m.finish();
  }();
  return cube;
}

Mesh unitGrid(int columns) {
  MeshBuilder m("grid " + std::to_string(columns));
  m.beginPart();
  Vec3 n{0, 0, -1};
  for (int i = 0; i < columns; ++i) {
    // With 4 columns, strip 1 spans x from -0.25 to 0 and u from 0.25 to 0.5.
    float x0 = -0.5f + static_cast<float>(i) / columns,
          x1 = -0.5f + static_cast<float>(i + 1) / columns;
    uint32_t a = m.vert({x0, -0.5f, 0}, n, {x0 + 0.5f, 1});
    uint32_t b = m.vert({x1, -0.5f, 0}, n, {x1 + 0.5f, 1});
    uint32_t c = m.vert({x1, 0.5f, 0}, n, {x1 + 0.5f, 0});
    uint32_t d = m.vert({x0, 0.5f, 0}, n, {x0 + 0.5f, 0});
    m.tri(a, b, c, n);
    m.tri(a, c, d, n);
  }
  m.endPart();
  return m.finish(false);
}

}  // namespace eng
