#pragma once
// Text in the world: ASCII drawn with a built-in stroke font as quads in the
// object's x/y plane, anchored by its centre; characterSize is the height
// of a capital letter in world units. Pair with Billboard to face the camera.
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace vg {

class TextMesh : public Renderable {
  VG_TYPE(TextMesh)
 public:
  std::string text;
  float characterSize = 0.5f;
  Color color = Color::white();

  void awake() override;

  Bounds bounds() const override;
  void collect(const RenderView& view, DrawList& out) override;
  const Mesh& mesh();  // rebuilt when text or size change

 private:
  void rebuild();
  Mesh mesh_{"Text"};
  std::string builtText_;
  float builtSize_ = -1.0f;
};

}  // namespace vg
