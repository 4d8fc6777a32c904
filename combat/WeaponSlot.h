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
  // The id of the shop item that opens the slot; 0: open from the start
  // (a negative id is refused as open when the holder starts).
  int BuyToUnlock = 0;

  // Open without an unlock item, else once the shop's tables hold that item.
  bool Available() const;
};
