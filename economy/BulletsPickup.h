#pragma once
// One stack of ammunition of its kind, into the hero's store.
#include "combat/WeaponEnums.h"
#include "economy/PickUp.h"

class BulletsPickup : public PickUp {
  VG_TYPE(BulletsPickup)
 public:
  AmmoTypes BulletType = AmmoTypes::None;

  void TakePickUp() override;
  PickupType Type() const override { return PickupType::Bullets; }
};
