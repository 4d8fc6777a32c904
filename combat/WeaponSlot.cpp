#include "combat/WeaponSlot.h"

#include "combat/Weapon.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void WeaponSlot::describe(vg::TypeBuilder<WeaponSlot>& b) {
  b.field("WeaponSlotType", &WeaponSlot::WeaponSlotType)
      .field("WeaponPrefab", &WeaponSlot::WeaponPrefab)
      .field("WeaponInstance", &WeaponSlot::WeaponInstance)
      .field("Placeholder", &WeaponSlot::Placeholder);
}
VG_REGISTER(WeaponSlot, "WeaponSlot")
