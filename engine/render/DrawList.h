#pragma once
// What renderers hand the renderer for one camera: one item per mesh and
// material. The renderer sorts items and merges runs that share mesh,
// material and shader into instanced batches (one draw call each).
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec4.h"

namespace vg {

class Mesh;
class Material;
class Shader;
class MaterialPropertyBlock;

struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  const Shader* shader = nullptr;  // after the detail limit
  // Per-object overrides beyond colour; items with one never merge.
  const MaterialPropertyBlock* block = nullptr;
  Mat4 model;
  Color color = Color::white();  // final _Color x _ColorTint
  Vec4 uvST{1, 1, 0, 0};         // final _MainTex scale and offset
  // Box-projected uv (MeshRenderer::boxUv factors) instead of the mesh's; zero: the mesh's.
  Vec4 tile{0, 0, 0, 0};
  int queue = 2000;
  int sortingOrder = 0;
  float distance = 0.0f;  // from the camera, for transparent sorting
};

struct DrawBatch {
  uint32_t first = 0;  // into the sorted items
  uint32_t count = 0;
};

struct DrawList {
  std::vector<DrawItem> items;
  std::vector<DrawBatch> batches;
  void clear() {
    items.clear();
    batches.clear();
  }
};

}  // namespace vg
