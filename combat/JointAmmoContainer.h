#pragma once
// The hero's shared ammunition of one kind: every gun of that kind draws its
// reserve from here (the ammunition manager hands the container to the gun).
// The count is stored through the shop's value of the ammunition item.
#include "combat/WeaponEnums.h"
#include "engine/core/Component.h"

class JointAmmoContainer : public vg::Component {
  VG_TYPE(JointAmmoContainer)
 public:
  int GameItemAmmo = 0;  // the ammunition item's ID
  AmmoTypes AmmoType = AmmoTypes::None;
  int ammoCount = 0;

  int AmmoCount() const { return GetAmmoCount(); }
  virtual int GetAmmoCount() const { return ammoCount; }
  // Moves the count by amount, never below 0.
  void ChangeCount(int amount);
  // Stores the count under the item's ID through the shop.
  void SaveAmmo();
  // Reads the count back from the shop and refreshes the hero's ammunition text
  // when the gun in hand draws on this container.
  void UpdateAmmo();
};
