#pragma once
// The kinds of damage; each kind has its own multiplier in a Defence.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class DamageType : int32_t {
  Instant = 0,
  MeleeHit = 1,
  Bullet = 2,
  Explosion = 3,
  Water = 4,
  Collision = 5,
  Energy = 6,
};

VG_ENUM(DamageType, {"Instant", DamageType::Instant}, {"MeleeHit", DamageType::MeleeHit},
        {"Bullet", DamageType::Bullet}, {"Explosion", DamageType::Explosion},
        {"Water", DamageType::Water}, {"Collision", DamageType::Collision},
        {"Energy", DamageType::Energy})
