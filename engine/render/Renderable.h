#pragma once
// Base of everything that draws (mesh, line, trail, particle, sprite and
// text renderers): materials with shared/instance semantics, a per-object
// property block, bounds for culling, and the collect call that turns the
// renderer into draw items for one camera. Disabling the component or the
// object stops it drawing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/render/Material.h"

namespace vg {

struct RenderView;
struct DrawList;
struct DrawItem;
class Mesh;

class Renderable : public Component {
  VG_TYPE(Renderable)
 public:
  int sortingOrder = 0;  // among transparent items: lower draws first (under)

  void onEnable() override;
  void onDisable() override;

  // Materials. sharedMaterial(s) are the objects this renderer points at; a
  // change to one shows on every renderer sharing it. material() and
  // materials() first replace each shared one with a private copy (once),
  // so changes through them stay on this renderer.
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<MaterialPtr> list);
  MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void setSharedMaterial(MaterialPtr m);
  MaterialPtr material();
  const std::vector<MaterialPtr>& materials();
  // Assigning a material sets the slot; it is not copied.
  void setMaterial(MaterialPtr m) { setSharedMaterial(std::move(m)); }

  // Per-object values over the materials (copied in; the shared material is not touched).
  void setPropertyBlock(const MaterialPropertyBlock& block);
  void getPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }
  // Sets one value of the block in place (no copy of the block either way).
  void setPropertyColor(std::string_view name, Color c);
  bool hasPropertyBlock() const { return !block_.isEmpty(); }

  // World-space box for culling.
  virtual Bounds bounds() const { return Bounds(transform().position(), Vec3::zero()); }
  // Whether any camera drew it last frame.
  bool isVisible() const { return visibleFrame_ + 1 >= currentFrame(); }
  // Appends this renderer's draw items for one camera (called after culling).
  virtual void collect(const RenderView& view, DrawList& out) {}
  // False skips frustum culling (world-space debug lines and the like).
  virtual bool cullable() const { return true; }
  // The mesh whose bounds, moved by this transform, are the renderer's box; the
  // culler then keeps the box while neither changes. Null: asked every frame.
  virtual const Mesh* boundsMesh() const { return nullptr; }

 protected:
  // Fills the common fields of an item from material slot i and the block.
  void fillItem(DrawItem& item, const Mesh& mesh, int submesh, size_t materialIndex) const;
  static int64_t currentFrame();
  // Call when bounds change other than through the transform or boundsMesh()'s version.
  void boundsChanged() const;

 private:
  friend class RenderWorld;
  friend class Renderer;
  std::vector<MaterialPtr> materials_;
  std::vector<bool> instanced_;
  MaterialPropertyBlock block_;
  // What fillItem read from the first slot's material and the block, kept
  // while neither changes (their lookups go by property name).
  struct ItemCache {
    const Material* material = nullptr;  // null: nothing cached
    uint64_t materialId = 0;
    uint64_t materialVersion = 0;
    uint64_t blockVersion = 0;
    Color color;
    Vec4 uvST{1, 1, 0, 0};
    bool batches = true;  // the block leaves the item free to merge
  };
  mutable ItemCache itemCache_;
  int batchHint_ = -1;  // the renderer's batch group of this renderer's last item
  int worldIndex_ = -1;
  int64_t visibleFrame_ = -10;
};

}  // namespace vg
