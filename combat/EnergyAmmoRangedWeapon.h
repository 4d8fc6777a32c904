#pragma once
// A gun charged from the hero's stamina: for the hero its charges are the
// stamina over EnergyPerShot, so it never reloads and offers no help; other
// holders shoot from their cartridge and spend nothing.
#include "combat/RangedWeapon.h"

class EnergyAmmoRangedWeapon : public RangedWeapon {
  VG_TYPE(EnergyAmmoRangedWeapon)
 public:
  float EnergyPerShot = 1.0f;  // stamina a shot of the hero's; <= 0 is taken as 1

  void start() override;
  // Keeps its charge (nothing goes back to a reserve) but drops the ammunition
  // listeners, so a holder taking it out again is not told twice.
  void DeInit() override;
  int AmmoInCartridgeCount() const override;
  int AmmoCount() const override { return AmmoInCartridgeCount(); }
  std::string AmmoCountText() const override { return std::to_string(AmmoInCartridgeCount()); }
  RangedAttackState GetRangedAttackState() override;
  void ChangeAmmo(int amount) override;
};
