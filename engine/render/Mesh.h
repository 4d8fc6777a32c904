#pragma once
// Triangle mesh on the CPU: positions, normals, texture coordinates, vertex
// colours and one index list per sub-mesh (one material each). The renderer
// uploads it when its version changes, so meshes built at run time (rings,
// ropes, road strips, particle quads) only call markChanged().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace vg {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;   // empty: flat shading is not offered, call recalculateNormals
  std::vector<Vec2> uv;        // empty: all zero
  std::vector<Color32> colors;  // empty: white
  std::vector<std::vector<uint32_t>> submeshes{{}};
  bool lines = false;  // indices are pairs drawn as 1-pixel lines (debug drawing)

  // The first sub-mesh, which most meshes only have.
  std::vector<uint32_t>& indices() { return submeshes[0]; }
  const std::vector<uint32_t>& indices() const { return submeshes[0]; }
  int submeshCount() const { return static_cast<int>(submeshes.size()); }

  void clear();
  void recalculateBounds();
  // Smooth normals: area-weighted sum of the faces around each vertex.
  void recalculateNormals();
  const Bounds& bounds() const { return bounds_; }
  void setBounds(const Bounds& b) { bounds_ = b; }
  // Call after editing the arrays; recomputes bounds and bumps the version.
  void markChanged();
  uint64_t version() const { return version_; }
  size_t triangleCount() const;

  // Unit-sized primitives centred on the origin (plane: 10 x 10 in x/z
  // facing up; quad: 1 x 1 in x/y facing -z, towards a default camera).
  // Shared: do not edit the returned mesh.
  static std::shared_ptr<const Mesh> primitive(PrimitiveType type);
  static std::shared_ptr<Mesh> createPrimitive(PrimitiveType type);

  // Run-time shapes. Ring: flat annulus in x/z. Rope: a tube of the given
  // radius along the points. Strip: a flat ribbon along the points, width
  // across, lying in the plane normal to up (a road). Strip uv.y runs along
  // the path in units of its length so textures repeat per metre.
  static std::shared_ptr<Mesh> ring(float innerRadius, float outerRadius, int segments = 32);
  static std::shared_ptr<Mesh> rope(const std::vector<Vec3>& points, float radius, int sides = 6);
  static std::shared_ptr<Mesh> strip(const std::vector<Vec3>& points, float width,
                                     Vec3 up = Vec3::up());

  // Backend bookkeeping (GPU buffers live in the backend's cache keyed by id).
  uint64_t id() const { return id_; }

 private:
  Bounds bounds_;
  uint64_t version_ = 1;
  uint64_t id_ = nextId();
  static uint64_t nextId();
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace vg
