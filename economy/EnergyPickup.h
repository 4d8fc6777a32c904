#pragma once
// Stamina for the hero, up to its maximum.
#include "economy/PickUp.h"

class EnergyPickup : public PickUp {
  VG_TYPE(EnergyPickup)
 public:
  float enegryCountInPickUp = 35.0f;

  void TakePickUp() override;
  PickupType Type() const override { return PickupType::EnegryPack; }
};
