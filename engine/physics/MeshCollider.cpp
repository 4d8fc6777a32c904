/*
 * Filters a triangle list and builds a Bullet triangle mesh shape from it. setMesh keeps the
 * usable triangles in local space; buildShape then makes a scaled copy in built_, which the Bullet
 * shape reads in place. That copy has to live as long as the shape does.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BulletUtil.h"

namespace vg {

// array stores raw pointers into the two vectors, so they must not be resized once it is filled.
struct MeshCollider::MeshData {
  std::vector<float> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};

void MeshCollider::describe(TypeBuilder<MeshCollider>& b) { b.inherit<Collider>(); }
VG_REGISTER(MeshCollider, "MeshCollider")

MeshCollider::MeshCollider() = default;
// Defined here because unique_ptr needs the complete MeshData to delete it.
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  int dropped = 0;
  std::vector<uint32_t> kept;
  kept.reserve(indices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // The range test must come before the vertices are read.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
      ++dropped;
      continue;
    }
    const Vec3 pa = vertices[a], pb = vertices[b], pc = vertices[c];
    // The cross product is twice the area, so triangles under about 5e-7 square units go. NaN
    // would slip through the comparison, hence the finite tests.
    if (!bt::finite(pa) || !bt::finite(pb) || !bt::finite(pc) || cross(pb - pa, pc - pa).sqrLength() < 1e-12f) {
      ++dropped;
      continue;
    }
    kept.insert(kept.end(), {a, b, c});
  }
  // Leftover indices count as one broken triangle: 7 indices give two triangles and one drop.
  if (indices.size() % 3 != 0) ++dropped;
  if (dropped > 0)
    log::warning("MeshCollider dropped " + std::to_string(dropped) + " degenerate or broken triangles", &object());
  // Unused vertices stay, so the kept indices remain valid.
  vertices_ = std::move(vertices);
  indices_ = std::move(kept);
  shapeChanged();
}

btCollisionShape* MeshCollider::buildShape(Vec3 scale) const {
  // Frees the previous copy, so a shape from an earlier call must no longer be used.
  built_ = std::make_unique<MeshData>();
  if (indices_.empty()) {
    // Nothing to collide with; a tiny empty-ish shape keeps the bookkeeping uniform.
    auto* empty = new btEmptyShape();
    return empty;
  }
  MeshData& d = *built_;
  d.vertices.reserve(vertices_.size() * 3);
  for (const Vec3& v : vertices_) d.vertices.insert(d.vertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
  d.indices.assign(indices_.begin(), indices_.end());
  btIndexedMesh mesh;
  mesh.m_numTriangles = static_cast<int>(d.indices.size() / 3);
  // The pointers are taken only after both vectors are full.
  mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d.indices.data());
  mesh.m_triangleIndexStride = 3 * sizeof(int);
  mesh.m_numVertices = static_cast<int>(vertices_.size());
  mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(d.vertices.data());
  mesh.m_vertexStride = 3 * sizeof(float);
  mesh.m_vertexType = PHY_FLOAT;
  d.array.addIndexedMesh(mesh, PHY_INTEGER);
  // The constructor builds the search tree from the data at once, with compressed bounds.
  return new btBvhTriangleMeshShape(&d.array, true);
}

}  // namespace vg
