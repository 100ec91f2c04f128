#pragma once
// Meshes on the GPU: one vertex array per mesh, uploaded the first time a mesh is drawn
// and freed once nobody holds the mesh any more.
#include <memory>
#include <unordered_map>
#include <vector>

#include "backend/gl/Gl.h"
#include "platform/render/Mesh.h"

namespace eng {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<MeshPart> parts;
  int indexCount = 0;
  bool closed = true;         // back faces can be culled
  float radius = 0;           // of a sphere about the mesh's origin that holds every vertex
  Vec3 boxMin{0}, boxMax{0};  // the box that holds every vertex
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();  // the GL context must still be current
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // Null for a null mesh. The pointer holds until the next sweep().
  const GpuMesh* get(const Mesh& mesh);
  // Frees the meshes that no one holds any more.
  void sweep();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const MeshData> owner;
    GpuMesh gpu;
  };
  std::unordered_map<const MeshData*, Entry> entries_;
};

}  // namespace eng
