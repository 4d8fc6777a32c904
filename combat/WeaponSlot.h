#pragma once
// One slot of a holder's weapon set: its kind, the weapon template put into it
// and the instance made from that template under the slot's placeholder.
#include "combat/WeaponSlotTypes.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

namespace vg {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace vg
class Weapon;

struct WeaponSlot {
  VG_TYPE(WeaponSlot)
 public:
  WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::None;
  vg::TemplateRef WeaponPrefab;  // empty: the slot is empty
  vg::Ref<Weapon> WeaponInstance;
  vg::Ref<vg::SceneObject> Placeholder;  // the instance's parent

  // Slots bought in the shop come with the shop; until then every slot is open.
  bool Available() const { return true; }
};
