#pragma once
// The hero's and the humanoids' weapon holder as the body sees it. The weapon
// controller implements it and sits on the body's object; until one exists a
// body holds no weapon: its attacks do nothing and it counts as unarmed melee.
#include "engine/math/Vec3.h"
#include "player/AttackState.h"

class HitEntity;
class Weapon;

// Ranged 0, Grenade 1, Melee 2.
enum class WeaponArchetype : int32_t { Ranged = 0, Grenade = 1, Melee = 2 };

class IWeaponController {
 public:
  virtual ~IWeaponController() = default;

  virtual void Initialization() = 0;
  virtual void UpdateStats() = 0;

  virtual void Attack() = 0;
  virtual void Attack(HitEntity* target) = 0;
  virtual void Attack(vg::Vec3 direction) = 0;
  // One shot of the weapon in hand (the shooting animation states call it).
  virtual void AttackWithWeapon() = 0;
  virtual void Aim() = 0;
  virtual void Hold() = 0;
  virtual bool ActivateWeaponByType(WeaponArchetype archetype) = 0;
  virtual void ActivateFists() = 0;
  virtual void ShowWeapon() = 0;
  virtual void HideWeapon() = 0;
  virtual void CheckReloadOnWakeUp() = 0;

  // The weapon in hand; there is always one while a controller exists (fists at least).
  virtual WeaponArchetype CurrentArchetype() const = 0;
  virtual const char* CurrentWeaponName() const = 0;  // the weapon object's name, "Fists" for fists
  virtual int CurrentRangedWeaponType() const = 0;    // -1 for a non-ranged weapon
  virtual int CurrentMeleeWeaponType() const = 0;     // 0 (hand) for a non-melee weapon
  virtual bool CurrentWeaponHasAmmo() const = 0;
  virtual int CurrentAmmoType() const = 0;  // the ammunition kind of the weapon in hand
  // Asks the ammunition store for more of the current weapon's kind.
  virtual void AddAmmoForCurrentWeapon() = 0;
  virtual bool CurrentWeaponUsesEnergy() const = 0;
  virtual void RefreshAmmoText() = 0;
  // Ranged: the state of the weapon this step; melee: the next blow and the cooldown.
  virtual RangedAttackState CurrentRangedAttackState() const = 0;
  virtual MeleeAttackState CurrentMeleeAttackState() const = 0;
  virtual bool MeleeOnCooldown() const = 0;
  virtual bool IsRecharging() const = 0;
  // The pause between two shots of the weapon in hand, seconds (> 0; the shooting
  // states play at 1 / delay).
  virtual float CurrentAttackDelay() const = 0;
  // Head look-at offset while aiming (right, up), scaled by the look distance.
  virtual vg::Vec3 AimOffset() const = 0;
  // Whether the weapon is the one in hand.
  virtual bool CheckIsThisWeaponControllerWeapon(const Weapon*) const { return false; }
};
