#pragma once
// Draws a mesh with one material per sub-mesh (the last material repeats
// when there are fewer). Data files name a primitive and a colour; code sets
// any mesh. Works on any object of a hierarchy (bone figures included): the
// world matrix is the transform's localToWorldMatrix. Renderers made from the
// same data (shader, colour, texture) share one material; the world matrix
// and bounds are kept until the transform, an ancestor or the mesh changes.
#include <string>

#include "engine/math/Vec4.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace vg {

class MeshRenderer : public Renderable {
  VG_TYPE(MeshRenderer)
 public:
  std::string primitive;   // data files: "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"
  std::string shaderName;  // data files: built-in shader for the material made at awake
  Color color = Color::white();
  std::string texture;     // data files: texture resource for that material
  // Metres one repeat of the texture covers across and up a face; zero keeps
  // the mesh's own uv. When set, the texture repeats and the uv are projected
  // from the object's size (box mapping), so facades keep their storeys and
  // window bays whatever the building's size. The mesh stays shared: the
  // projection travels with each drawn instance (DrawItem::tile).
  Vec2 textureTile = Vec2::zero();

  void awake() override;

  const MeshPtr& mesh() const { return mesh_; }
  void setMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    boundsChanged();
  }

  Bounds bounds() const override;
  const Mesh* boundsMesh() const override { return mesh_.get(); }
  void collect(const RenderView& view, DrawList& out) override;

  // Mesh bounds taken through a matrix (the box around the moved box).
  static Bounds transformBounds(const Bounds& local, const Mat4& m);
  // Repeats per mesh unit of an object of this scale: u across x faces' z,
  // v up, and on top and bottom faces v along z (see boxUv).
  static Vec4 tileFactors(Vec3 scale, Vec2 tile);
  // The box-projected uv of a vertex, fromCorner = position - mesh bounds
  // min: what the renderer draws for a tiled instance.
  static Vec2 boxUv(Vec3 fromCorner, Vec3 normal, Vec4 factors);
  // A copy of mesh whose uv are box-projected in metres of an object of this
  // scale, one unit per tile (the same uv a tiled instance is drawn with).
  static MeshPtr tiledCopy(const Mesh& mesh, Vec3 scale, Vec2 tile);

 private:
  // World matrix, bounds and tiling, rebuilt when the transform, an ancestor
  // or the mesh changed since the last call.
  void refresh() const;

  MeshPtr mesh_;
  mutable uint64_t stamp_ = 0;  // transform stamp of the cached values; 0: none
  mutable const Mesh* cachedMesh_ = nullptr;
  mutable Bounds cachedLocal_;
  mutable Bounds worldBounds_;
  mutable Vec2 cachedTile_;
  mutable Vec4 tileFactors_;
};

}  // namespace vg
