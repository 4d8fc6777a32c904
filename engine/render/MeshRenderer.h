#pragma once
// Draws a mesh with one material per sub-mesh (the last material repeats
// when there are fewer). Data files name a primitive and a colour; code sets
// any mesh. Works on any object of a hierarchy (bone figures included): the
// world matrix is the transform's localToWorldMatrix.
#include <string>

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
  // from the object's size at awake (box mapping), so facades keep their
  // storeys and window bays whatever the building's size.
  Vec2 textureTile = Vec2::zero();

  void awake() override;

  const MeshPtr& mesh() const { return mesh_; }
  void setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  Bounds bounds() const override;
  void collect(const RenderView& view, DrawList& out) override;

  // Mesh bounds taken through a matrix (the box around the moved box).
  static Bounds transformBounds(const Bounds& local, const Mat4& m);
  // A copy of mesh whose uv are box-projected in metres of an object of this
  // scale, one unit per tile (see textureTile).
  static MeshPtr tiledCopy(const Mesh& mesh, Vec3 scale, Vec2 tile);

 private:
  MeshPtr mesh_;
};

}  // namespace vg
