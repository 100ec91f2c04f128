#pragma once
// Meshes as plain data: triangles over shared vertices, in parts that take a mesh
// renderer's materials in order. The game builds its shapes once and hands them to its
// renderers; a drawing backend uploads each mesh the first time it meets it and keeps
// it while anyone holds the mesh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace eng {

struct MeshVertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
};

struct MeshPart {
  int first = 0;  // first index
  int count = 0;  // indices, three per triangle
};

struct MeshData {
  std::string name;  // for log lines
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshPart> parts;
  bool closed = true;  // seen only from outside: back faces may be culled
};
using Mesh = std::shared_ptr<const MeshData>;

// Builds a mesh part by part. Front faces wind so that the counter-clockwise rule of
// the drawing backends holds in our left-handed world.
class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name) { data_.name = std::move(name); }
  void beginPart();
  void endPart();
  uint32_t vert(Vec3 p, Vec3 n, Vec2 uv);
  // A triangle whose front faces `outward`, whatever order its corners come in.
  void tri(uint32_t a, uint32_t b, uint32_t c, Vec3 outward);
  // A rectangle given by its centre, its right and up half-extents and its outward normal.
  void rect(Vec3 c, Vec3 u, Vec3 w, Vec3 n, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
  Mesh finish(bool closed = true);

 private:
  MeshData data_;
};

// The faces of an axis-aligned box: +z, -z, +x, -x, +y, -y.
struct BoxFace {
  Vec3 n, u, w;  // outward normal; right and up as seen from outside
};
extern const BoxFace kBoxFaces[6];

// The unit cube centred on its origin, one part: the default shape of a mesh renderer.
const Mesh& unitCube();
// The unit square in the x-y plane facing -z, in `columns` strips so that a bend can
// curve it; texture v runs downwards.
Mesh unitGrid(int columns);

}  // namespace eng
