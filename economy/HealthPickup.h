#pragma once
// Heals a share of the hero's maximum health; left lying while he is unhurt.
#include "economy/PickUp.h"

class HealthPickup : public PickUp {
  VG_TYPE(HealthPickup)
 public:
  ::HealthPackType HealthPackType = ::HealthPackType::Small;

  // The share of the maximum health each size heals.
  static float Fraction(::HealthPackType type);

  void TakePickUp() override;
  PickupType Type() const override { return PickupType::HealthPack; }
};
