/*
 * Numbers the stats and pairs each number with a text name, which StatsManager uses as the profile
 * key of that stat's level.
 */
#pragma once
// Every upgradable stat of the hero, its weapons and its vehicles. The member
// names are also the profile keys of the stored stat levels.
#include <cstdint>

#include "engine/core/EnumNames.h"

// The values are written out so that adding a member in the middle does not renumber the others.
enum class StatsList : int32_t {
  // Marks the absence of a stat; StatKeys() leaves it out, so it never becomes a progress key.
  none = -1,
  Health = 0,
  HealthRegeneration = 1,
  Stamina = 2,
  StaminaRegeneration = 3,
  DrivingMaxSpeed = 4,
  CarAcceleration = 5,
  MeleeWeaponDamage = 6,
  MeleeWeaponAttackSpeed = 7,
  ScatterBullets = 8,
  SpecialWeaponDamage = 9,
  SpecialWeaponStaminaCost = 10,
  SuperFlySpeedMult = 11,
  SuperFlySprintStaminaCost = 12,
  ExplosionDamageMult = 13,
  ExplosionForceMult = 14,
  BulletsDefence = 15,
  EnergyDefence = 16,
  ExplosionsDefence = 17,
  AccelerationForce = 18,
  AccelerationTime = 19,
  SpecialStat3 = 20,
};
// Keep this list in step with the enum. A member missing here is left out of StatKeys(), and
// StatKey() falls back to its number, so a stat 21 without a name would be stored under "21".
// Changing a string cuts the stat off from levels already stored under the old one.
VG_ENUM(StatsList, {"none", StatsList::none}, {"Health", StatsList::Health},
        {"HealthRegeneration", StatsList::HealthRegeneration}, {"Stamina", StatsList::Stamina},
        {"StaminaRegeneration", StatsList::StaminaRegeneration},
        {"DrivingMaxSpeed", StatsList::DrivingMaxSpeed},
        {"CarAcceleration", StatsList::CarAcceleration},
        {"MeleeWeaponDamage", StatsList::MeleeWeaponDamage},
        {"MeleeWeaponAttackSpeed", StatsList::MeleeWeaponAttackSpeed},
        {"ScatterBullets", StatsList::ScatterBullets},
        {"SpecialWeaponDamage", StatsList::SpecialWeaponDamage},
        {"SpecialWeaponStaminaCost", StatsList::SpecialWeaponStaminaCost},
        {"SuperFlySpeedMult", StatsList::SuperFlySpeedMult},
        {"SuperFlySprintStaminaCost", StatsList::SuperFlySprintStaminaCost},
        {"ExplosionDamageMult", StatsList::ExplosionDamageMult},
        {"ExplosionForceMult", StatsList::ExplosionForceMult},
        {"BulletsDefence", StatsList::BulletsDefence}, {"EnergyDefence", StatsList::EnergyDefence},
        {"ExplosionsDefence", StatsList::ExplosionsDefence},
        {"AccelerationForce", StatsList::AccelerationForce},
        {"AccelerationTime", StatsList::AccelerationTime},
        {"SpecialStat3", StatsList::SpecialStat3})
