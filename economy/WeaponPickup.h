#pragma once
// A weapon item: given and equipped, or ammunition for it when already owned.
#include "economy/PickUp.h"

class WeaponPickup : public PickUp {
  VG_TYPE(WeaponPickup)
 public:
  int GameItemWeaponId = 0;

  void TakePickUp() override;
  PickupType Type() const override { return PickupType::Weapon; }
};
