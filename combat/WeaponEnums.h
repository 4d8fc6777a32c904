/*
 * Gives the weapon code its shared enums and, through the VG_ENUM tables, a text name for each
 * value. The numbers are written out because stored data relies on them, so a new kind needs a
 * fresh number and a matching row in its table. WeaponArchetype is only named here, not declared.
 * In the enums declared here None is -1, so a zeroed value means the first real kind, not
 * "nothing".
 */
#pragma once
// The kinds the weapons, their holders and the shop share; stored as numbers in
// designer data.
#include <cstdint>

#include "combat/IWeaponController.h"
#include "engine/core/EnumNames.h"

// Not interchangeable with RangedWeaponType by number: Pistol is 1 here and 0 there, and Shotgun
// is 4 here and 2 there.
enum class WeaponTypes : int32_t {
  None = -1,
  Melee = 0,
  Pistol = 1,
  Rifle = 2,
  Heavy = 3,
  Shotgun = 4,
  SMG = 5
};

enum class AmmoTypes : int32_t {
  None = -1,
  mm9 = 0,
  Magnum357 = 1,
  NATO556mm = 2,
  mm762 = 3,
  cal12 = 4,
  Rocket = 5,
  HomingRocket = 6,
  Grenade = 7,
  Battery = 8,
  HVBattery = 9
};

enum class RangedWeaponType : int32_t {
  None = -1,
  Pistol = 0,
  Revolver = 1,
  Shotgun = 2,
  SemiRiffle = 3,
  AssaultRifle = 4,
  Launcher = 5,
  Lasergun = 6,
  RocketLauncher = 7,
  Minigun = 8,
  FireEyes = 9
};

// None is no index: WeaponManager maps it to the gun's emitter and cache slot 0, the same as Gun.
enum class ShotSFXType : int32_t { None = -1, Gun = 0, Laser = 1, AlternativeLaser = 2 };

// AttackTargetParameters starts at None, which keeps "no attack recorded" apart from Attack, whose
// number is 0.
enum class AttackMethod : int32_t {
  None = -1,
  Attack = 0,
  AttackByDirection = 1,
  AttackEntity = 2
};

VG_ENUM(WeaponArchetype, {"Ranged", WeaponArchetype::Ranged}, {"Grenade", WeaponArchetype::Grenade},
        {"Melee", WeaponArchetype::Melee})
VG_ENUM(WeaponTypes, {"None", WeaponTypes::None}, {"Melee", WeaponTypes::Melee},
        {"Pistol", WeaponTypes::Pistol}, {"Rifle", WeaponTypes::Rifle},
        {"Heavy", WeaponTypes::Heavy}, {"Shotgun", WeaponTypes::Shotgun}, {"SMG", WeaponTypes::SMG})
VG_ENUM(AmmoTypes, {"None", AmmoTypes::None}, {"mm9", AmmoTypes::mm9},
        {"Magnum357", AmmoTypes::Magnum357}, {"NATO556mm", AmmoTypes::NATO556mm},
        {"mm762", AmmoTypes::mm762}, {"cal12", AmmoTypes::cal12}, {"Rocket", AmmoTypes::Rocket},
        {"HomingRocket", AmmoTypes::HomingRocket}, {"Grenade", AmmoTypes::Grenade},
        {"Battery", AmmoTypes::Battery}, {"HVBattery", AmmoTypes::HVBattery})
VG_ENUM(RangedWeaponType, {"None", RangedWeaponType::None}, {"Pistol", RangedWeaponType::Pistol},
        {"Revolver", RangedWeaponType::Revolver}, {"Shotgun", RangedWeaponType::Shotgun},
        {"SemiRiffle", RangedWeaponType::SemiRiffle},
        {"AssaultRifle", RangedWeaponType::AssaultRifle}, {"Launcher", RangedWeaponType::Launcher},
        {"Lasergun", RangedWeaponType::Lasergun},
        {"RocketLauncher", RangedWeaponType::RocketLauncher},
        {"Minigun", RangedWeaponType::Minigun}, {"FireEyes", RangedWeaponType::FireEyes})
VG_ENUM(ShotSFXType, {"None", ShotSFXType::None}, {"Gun", ShotSFXType::Gun},
        {"Laser", ShotSFXType::Laser}, {"AlternativeLaser", ShotSFXType::AlternativeLaser})
VG_ENUM(AttackMethod, {"None", AttackMethod::None}, {"Attack", AttackMethod::Attack},
        {"AttackByDirection", AttackMethod::AttackByDirection},
        {"AttackEntity", AttackMethod::AttackEntity})
