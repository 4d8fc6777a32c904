/*
 * Answers weapon queries from public fields that a test can set at any moment, and tallies attack,
 * aim, hold and fist requests for it to compare afterwards. Switching the weapon feeds back into
 * later answers, because the type queries are worked out from the archetype field.
 */
#pragma once
// A weapon holder for the body tests: the current weapon's answers are
// plain fields, and every request is counted.
#include "combat/IWeaponController.h"
#include "engine/core/Component.h"

namespace HumanTests {

class TestWeapons : public vg::Component, public IWeaponController {
  VG_TYPE(TestWeapons)
 public:
  WeaponArchetype archetype = WeaponArchetype::Ranged;
  const char* weaponName = "Pistol";
  RangedAttackState ranged = RangedAttackState::Shoot;
  MeleeAttackState melee = MeleeAttackState::PunchLeft1;
  bool cooldown = false;
  int attacks = 0;
  int aims = 0;
  int holds = 0;
  int fists = 0;

  void Initialization() override {}
  void UpdateStats() override {}
  // The four ways to attack share one counter, so a test sees how many attacks were asked for but
  // not which form was used.
  void Attack() override { ++attacks; }
  void Attack(HitEntity*) override { ++attacks; }
  void Attack(vg::Vec3) override { ++attacks; }
  void AttackWithWeapon() override { ++attacks; }
  void Aim() override { ++aims; }
  void Hold() override { ++holds; }
  // Accepts any archetype but changes nothing else: after a switch from the defaults to Melee, the
  // name still reads Pistol until a test sets it.
  bool ActivateWeaponByType(WeaponArchetype a) override {
    archetype = a;
    return true;
  }
  void ActivateFists() override {
    ++fists;
    archetype = WeaponArchetype::Melee;
    weaponName = "Fists";
  }
  void ShowWeapon() override {}
  void HideWeapon() override {}
  void CheckReloadOnWakeUp() override {}
  WeaponArchetype CurrentArchetype() const override { return archetype; }
  const char* CurrentWeaponName() const override { return weaponName; }
  // Follows the archetype: Ranged gives 3 here and 0 for melee; after ActivateFists the pair is -1
  // and 1. The value for no match differs, -1 here but 0 there.
  int CurrentRangedWeaponType() const override {
    return archetype == WeaponArchetype::Ranged ? 3 : -1;
  }
  int CurrentMeleeWeaponType() const override {
    return archetype == WeaponArchetype::Melee ? 1 : 0;
  }
  bool CurrentWeaponHasAmmo() const override { return true; }
  int CurrentAmmoType() const override { return 2; }
  void AddAmmoForCurrentWeapon() override {}
  bool CurrentWeaponUsesEnergy() const override { return false; }
  void RefreshAmmoText() override {}
  RangedAttackState CurrentRangedAttackState() const override { return ranged; }
  MeleeAttackState CurrentMeleeAttackState() const override { return melee; }
  bool MeleeOnCooldown() const override { return cooldown; }
  bool IsRecharging() const override { return false; }
  float CurrentAttackDelay() const override { return 0.5f; }
  vg::Vec3 AimOffset() const override { return vg::Vec3::zero(); }
};

}  // namespace HumanTests
