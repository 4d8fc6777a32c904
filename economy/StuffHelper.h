#pragma once
// The equipment places of one hero model or its ragdoll: the accessory
// placeholders, the renderers of each body slot and the clothes worn where
// nothing is equipped. A placeholder left unset is made at wake-up on its bone
// (hat, glasses and mask on the head, bracelets on the forearms, huckles and
// palms on the hands, toes on the toes). A body slot with no clothes shows the
// look its renderers had when the helper was first used.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "economy/SkinSlot.h"
#include "economy/SlotRenderer.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "player/IStuffHelper.h"

class GameItemClothes;
namespace vg {
class MeshRenderer;
class Mesh;
}  // namespace vg

class StuffHelper : public vg::Component, public IStuffHelper {
  VG_TYPE(StuffHelper)
 public:
  vg::Ref<vg::SceneObject> HatPlaceholder;
  vg::Ref<vg::SceneObject> GlassPlaceholder;
  vg::Ref<vg::SceneObject> MaskPlaceholder;
  vg::Ref<vg::SceneObject> LeftBraceletPlaceholder;
  vg::Ref<vg::SceneObject> RightBraceletPlaceholder;
  vg::Ref<vg::SceneObject> LeftHucklePlaceholder;
  vg::Ref<vg::SceneObject> RightHucklePlaceholder;
  vg::Ref<vg::SceneObject> LeftPalmPlaceholder;
  vg::Ref<vg::SceneObject> RightPalmPlaceholder;
  vg::Ref<vg::SceneObject> LeftToePlaceholder;
  vg::Ref<vg::SceneObject> RightToePlaceholder;
  ::SlotRenderer SlotRenderers;
  std::vector<vg::Ref<GameItemClothes>> DefaultClotheses;

  // Accessory slots 100..110; null for the others.
  vg::SceneObject* GetPlaceholder(SkinSlot slot);
  // The live renderers of a body slot (empty for accessory slots or unknown names).
  const std::vector<vg::MeshRenderer*>& Renderers(SkinSlot slot);

  // The look a body slot had at wake-up, shown.
  void ShowBareSlot(SkinSlot slot);
  // The slot's renderers in this shape (null keeps each one's own) and colour.
  void DressSlot(SkinSlot slot, const std::shared_ptr<const vg::Mesh>& mesh, vg::Color color);
  void ClearSkinSlot(SkinSlot slot);

  void TakeDefaultClothes(const IStuffHelper& defaults) override;

 private:
  struct Bare {
    vg::MeshRenderer* renderer;
    std::shared_ptr<const vg::Mesh> mesh;
    vg::Color color;
  };
  void Resolve();
  vg::Ref<vg::SceneObject>* PlaceholderField(SkinSlot slot);

  bool resolved_ = false;
  std::array<std::vector<vg::MeshRenderer*>, 11> renderers_;
  std::vector<Bare> bare_;
};
