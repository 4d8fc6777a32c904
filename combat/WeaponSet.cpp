/*
 * Looks up a holder's weapon slots by index or by kind. The searches walk Slots in index order and
 * return the first match, as an index or as a pointer into the vector that resizing Slots can
 * invalidate.
 */
#include "combat/WeaponSet.h"

#include "combat/Weapon.h"
#include "engine/core/Reflect.h"

void WeaponSet::describe(vg::TypeBuilder<WeaponSet>& b) {
  b.field("Slots", &WeaponSet::Slots).field("Locked", &WeaponSet::Locked);
}
VG_REGISTER(WeaponSet, "WeaponSet")

Weapon* WeaponSet::WeaponInSlot(int i) const {
  return InRange(i) ? Slots[static_cast<size_t>(i)].WeaponInstance.get() : nullptr;
}

int WeaponSet::FirstSlotOfType(WeaponSlotTypes type) const {
  for (int i = 0; i < Count(); ++i)
    if (Slots[static_cast<size_t>(i)].WeaponSlotType == type) return i;
  return -1;
}

WeaponSlot* WeaponSet::GetFirstSlotOfType(WeaponSlotTypes type) {
  const int i = FirstSlotOfType(type);
  return i < 0 ? nullptr : &Slots[static_cast<size_t>(i)];
}

// Takes the exact kind only and does not ask whether the slot is unlocked, unlike
// GetEmptySlotOfTypeInt.
WeaponSlot* WeaponSet::GetEmptySlotOfType(WeaponSlotTypes type) {
  for (WeaponSlot& slot : Slots)
    if (slot.WeaponSlotType == type && slot.WeaponPrefab.empty()) return &slot;
  return nullptr;
}

int WeaponSet::GetEmptySlotOfTypeInt(WeaponSlotTypes type) const {
  for (int i = 0; i < Count(); ++i) {
    const WeaponSlot& slot = Slots[static_cast<size_t>(i)];
    // With an open, empty Universal slot at 0 and a Main slot at 1, a request for Main gives 0.
    if ((slot.WeaponSlotType == type || slot.WeaponSlotType == WeaponSlotTypes::Universal) &&
        slot.Available() && slot.WeaponPrefab.empty())
      return i;
  }
  return -1;
}
