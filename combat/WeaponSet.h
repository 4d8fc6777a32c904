#pragma once
// A holder's slots. The first slot of type None holds the fists; the slot at
// index 1 the melee weapon. A locked set refuses every change.
#include <vector>

#include "combat/WeaponSlot.h"

class WeaponSet {
  VG_TYPE(WeaponSet)
 public:
  std::vector<WeaponSlot> Slots;
  bool Locked = false;

  int Count() const { return static_cast<int>(Slots.size()); }
  bool InRange(int i) const { return i >= 0 && i < Count(); }
  bool SlotIsEmpty(int i) const { return WeaponInSlot(i) == nullptr; }
  Weapon* WeaponInSlot(int i) const;
  int FirstSlotOfType(WeaponSlotTypes type) const;
  WeaponSlot* GetFirstSlotOfType(WeaponSlotTypes type);
  WeaponSlot* GetEmptySlotOfType(WeaponSlotTypes type);
  // Universal slots take any kind; -1 when no open, empty slot fits.
  int GetEmptySlotOfTypeInt(WeaponSlotTypes type) const;
};
