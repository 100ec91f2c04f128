/*
 * Copies a mesh into GL buffers on first request and returns the same GPU record while that mesh
 * lives. get() finds entries by the mesh's address and holds only a weak reference, so an expired
 * entry is refilled there or removed by sweep(). A live mesh is not uploaded twice, so later
 * changes to its vertices would not reach the GPU.
 */
#include "backend/gl/MeshCache.h"

#include <algorithm>
#include <cstddef>

namespace eng {

namespace {

static_assert(sizeof(MeshVertex) == 8 * sizeof(float), "vertices are uploaded as they are");

void upload(const MeshData& m, GpuMesh& g) {
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
               m.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  // The bound vertex array records this binding, so the index buffer must stay bound until the
  // array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  g.parts = m.parts;
  g.indexCount = static_cast<int>(m.indices.size());
  g.closed = m.closed;
  for (const MeshVertex& v : m.vertices) g.radius = std::max(g.radius, glm::length(v.position));
  // Starts from a real vertex, as a box grown from zero would take in the origin: x from 2 to 5
  // would give 0 to 5.
  if (!m.vertices.empty()) g.boxMin = g.boxMax = m.vertices[0].position;
  for (const MeshVertex& v : m.vertices) {
    g.boxMin = glm::min(g.boxMin, v.position);
    g.boxMax = glm::max(g.boxMax, v.position);
  }
}

void release(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  // The zero vao makes get() upload again, and the zero radius lets upload() take its maximum
  // afresh.
  g = {};
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, e] : entries_) release(e.gpu);
}

const GpuMesh* MeshCache::get(const Mesh& mesh) {
  if (!mesh) return nullptr;
  auto [it, added] = entries_.try_emplace(mesh.get());
  Entry& e = it->second;
  // A mesh that died may leave its address to a new one.
  if (!added && e.owner.expired()) release(e.gpu);
  if (added || e.gpu.vao == 0) {
    e.owner = mesh;
    upload(*mesh, e.gpu);
  }
  return &e.gpu;
}

void MeshCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      release(it->second.gpu);
      // Erasing invalidates this iterator, so the loop continues from the one returned.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
