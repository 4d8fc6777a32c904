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

  void awake() override;

  const MeshPtr& mesh() const { return mesh_; }
  void setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  Bounds bounds() const override;
  void collect(const RenderView& view, DrawList& out) override;

  // Mesh bounds taken through a matrix (the box around the moved box).
  static Bounds transformBounds(const Bounds& local, const Mat4& m);

 private:
  MeshPtr mesh_;
};

}  // namespace vg
