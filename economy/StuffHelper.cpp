/*
 * Finds the places on a model's bone tree where equipment goes and changes how they look. The
 * first request for a placeholder or a slot's renderers runs Resolve(), which caches the
 * renderers, remembers their original look and creates missing placeholders. Body slots are then
 * dressed, bared or hidden through the cached renderers, while accessory slots hand out an object
 * to hang models on.
 */
#include "economy/StuffHelper.h"

#include "economy/GameItemClothes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SharedMaterials.h"

void StuffHelper::describe(vg::TypeBuilder<StuffHelper>& b) {
  b.field("HatPlaceholder", &StuffHelper::HatPlaceholder)
      .field("GlassPlaceholder", &StuffHelper::GlassPlaceholder)
      .field("MaskPlaceholder", &StuffHelper::MaskPlaceholder)
      .field("LeftBraceletPlaceholder", &StuffHelper::LeftBraceletPlaceholder)
      .field("RightBraceletPlaceholder", &StuffHelper::RightBraceletPlaceholder)
      .field("LeftHucklePlaceholder", &StuffHelper::LeftHucklePlaceholder)
      .field("RightHucklePlaceholder", &StuffHelper::RightHucklePlaceholder)
      .field("LeftPalmPlaceholder", &StuffHelper::LeftPalmPlaceholder)
      .field("RightPalmPlaceholder", &StuffHelper::RightPalmPlaceholder)
      .field("LeftToePlaceholder", &StuffHelper::LeftToePlaceholder)
      .field("RightToePlaceholder", &StuffHelper::RightToePlaceholder)
      .field("SlotRenderers", &StuffHelper::SlotRenderers)
      .field("DefaultClotheses", &StuffHelper::DefaultClotheses);
}
VG_REGISTER(StuffHelper, "StuffHelper")

namespace {
struct PlaceholderBone {
  SkinSlot slot;
  const char* name;
  const char* bone;
};
// The name serves both to find an existing placeholder and to name a new one. Slots may share a
// bone, as hat, glasses and mask share "head", but each has its own object. Each slot listed here
// needs a case in PlaceholderField(), because Resolve() dereferences the result.
constexpr PlaceholderBone kBones[] = {
    {SkinSlot::Hat, "HatPlaceholder", "head"},
    {SkinSlot::Glass, "GlassPlaceholder", "head"},
    {SkinSlot::Mask, "MaskPlaceholder", "head"},
    {SkinSlot::LeftBracelet, "LeftBraceletPlaceholder", "forearm.L"},
    {SkinSlot::RightBracelet, "RightBraceletPlaceholder", "forearm.R"},
    {SkinSlot::LeftHuckle, "LeftHucklePlaceholder", "hand.L"},
    {SkinSlot::RightHuckle, "RightHucklePlaceholder", "hand.R"},
    {SkinSlot::LeftPalm, "LeftPalmPlaceholder", "hand.L"},
    {SkinSlot::RightPalm, "RightPalmPlaceholder", "hand.R"},
    {SkinSlot::LeftToe, "LeftToePlaceholder", "toe.L"},
    {SkinSlot::RightToe, "RightToePlaceholder", "toe.R"},
};

// Depth-first search below the root, which is not tested itself. With repeated names the first
// match wins.
vg::Transform* findDescendant(vg::Transform& root, const std::string& name) {
  for (vg::Transform* child : root.children()) {
    if (child->object().name() == name) return child;
    if (vg::Transform* found = findDescendant(*child, name)) return found;
  }
  return nullptr;
}

// Renderers() returns a reference, so its empty answer must outlive the call.
const std::vector<vg::MeshRenderer*> kNone;
}  // namespace

// Returns the address of the field so that Resolve() can fill it; slots without a placeholder give
// null.
vg::Ref<vg::SceneObject>* StuffHelper::PlaceholderField(SkinSlot slot) {
  switch (slot) {
    case SkinSlot::Hat:
      return &HatPlaceholder;
    case SkinSlot::Glass:
      return &GlassPlaceholder;
    case SkinSlot::Mask:
      return &MaskPlaceholder;
    case SkinSlot::LeftBracelet:
      return &LeftBraceletPlaceholder;
    case SkinSlot::RightBracelet:
      return &RightBraceletPlaceholder;
    case SkinSlot::LeftHuckle:
      return &LeftHucklePlaceholder;
    case SkinSlot::RightHuckle:
      return &RightHucklePlaceholder;
    case SkinSlot::LeftPalm:
      return &LeftPalmPlaceholder;
    case SkinSlot::RightPalm:
      return &RightPalmPlaceholder;
    case SkinSlot::LeftToe:
      return &LeftToePlaceholder;
    case SkinSlot::RightToe:
      return &RightToePlaceholder;
    default:
      return nullptr;
  }
}

// On first use rather than at wake-up: the rig's renderers make their meshes
// and materials when they wake, which may come after this helper.
void StuffHelper::Resolve() {
  if (resolved_) return;
  // Set before the search, so names that are not found are reported once and not looked up again.
  resolved_ = true;
  for (int s = 0; s <= static_cast<int>(SkinSlot::ExternalFoots); ++s) {
    const auto* names = SlotRenderers.GetRenderer(static_cast<SkinSlot>(s));
    for (const std::string& name : *names) {
      vg::Transform* t = findDescendant(transform(), name);
      vg::MeshRenderer* r = t ? t->object().getComponent<vg::MeshRenderer>() : nullptr;
      if (!r) {
        vg::log::error("StuffHelper: no renderer \"" + name + "\" under \"" + object().name() +
                           "\" for slot " +
                           std::string(vg::enumName(static_cast<SkinSlot>(s)).value_or("?")),
                       &object());
        continue;
      }
      renderers_[static_cast<size_t>(s)].push_back(r);
      // A renderer may be listed under several slots, but its original look is saved once. This
      // happens before any dressing, because the dressing methods reach the renderers through
      // Resolve().
      bool known = false;
      for (const Bare& b : bare_) known = known || b.renderer == r;
      if (!known) {
        vg::MaterialPtr m = r->sharedMaterial();
        bare_.push_back({r, r->mesh(), m ? m->color() : r->color});
      }
    }
  }
  for (const PlaceholderBone& p : kBones) {
    vg::Ref<vg::SceneObject>& field = *PlaceholderField(p.slot);
    // A placeholder that is already set is kept, wherever it hangs.
    if (field) continue;
    vg::Transform* bone = findDescendant(transform(), p.bone);
    // Without its bone the placeholder stays null, and GetPlaceholder() returns null for that
    // slot.
    if (!bone) continue;
    if (vg::Transform* existing = bone->find(p.name)) {
      field = &existing->object();
      continue;
    }
    vg::SceneObject* made = object().scene()->createObject(p.name);
    made->transform().setParent(bone, false);
    field = made;
  }
}

vg::SceneObject* StuffHelper::GetPlaceholder(SkinSlot slot) {
  Resolve();
  vg::Ref<vg::SceneObject>* field = PlaceholderField(slot);
  return field ? field->get() : nullptr;
}

const std::vector<vg::MeshRenderer*>& StuffHelper::Renderers(SkinSlot slot) {
  Resolve();
  const int s = static_cast<int>(slot);
  // Keeps negative and accessory slot numbers from being used as an array index.
  if (s < 0 || s > static_cast<int>(SkinSlot::ExternalFoots)) return kNone;
  return renderers_[static_cast<size_t>(s)];
}

void StuffHelper::ShowBareSlot(SkinSlot slot) {
  for (vg::MeshRenderer* r : Renderers(slot)) {
    for (const Bare& b : bare_) {
      if (b.renderer != r) continue;
      // The saved shape is put back here because DressSlot() with a null mesh leaves shapes alone.
      if (b.mesh && r->mesh() != b.mesh) r->setMesh(b.mesh);
      DressSlot(slot, nullptr, b.color);
    }
    r->setEnabled(true);
  }
}

void StuffHelper::DressSlot(SkinSlot slot, const std::shared_ptr<const vg::Mesh>& mesh,
                            vg::Color color) {
  for (vg::MeshRenderer* r : Renderers(slot)) {
    if (mesh && r->mesh() != mesh) r->setMesh(mesh);
    vg::MaterialPtr m = r->sharedMaterial();
    // Another shared material is looked up instead of recolouring this one, which other objects
    // may be using.
    if (!m || m->color() != color)
      r->setSharedMaterial(vg::SharedMaterials::get().find(r->shaderName, color, r->texture));
    r->setEnabled(true);
  }
}

void StuffHelper::ClearSkinSlot(SkinSlot slot) {
  // Only visibility changes; the mesh and material stay until the slot is dressed or bared again.
  for (vg::MeshRenderer* r : Renderers(slot)) r->setEnabled(false);
}

// A helper of another class has no such list to copy, so the current defaults stay.
void StuffHelper::TakeDefaultClothes(const IStuffHelper& defaults) {
  if (const auto* other = dynamic_cast<const StuffHelper*>(&defaults))
    DefaultClotheses = other->DefaultClotheses;
}
