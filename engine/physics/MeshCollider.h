#pragma once
// Static triangle mesh (city blocks, roads, terrain). Degenerate triangles
// are dropped when the mesh is set. Not for moving bodies.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace vg {

class MeshCollider : public Collider {
  VG_TYPE(MeshCollider)
 public:
  MeshCollider();
  ~MeshCollider() override;

  // Local-space vertices and triangle indices (three per triangle).
  void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  btCollisionShape* buildShape(Vec3 scale) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
  struct MeshData;
  // Scaled copy the Bullet shape points into; rebuilt with the shape.
  mutable std::unique_ptr<MeshData> built_;
};

}  // namespace vg
