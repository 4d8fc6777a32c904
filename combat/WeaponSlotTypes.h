#pragma once
// The kinds of weapon slots, shared with the shop and the tasks.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class WeaponSlotTypes : int32_t {
  None = -1,  // the fists
  Melee = 0,
  Additional = 1,
  Main = 2,
  Heavy = 3,
  Universal = 4
};

VG_ENUM(WeaponSlotTypes, {"None", WeaponSlotTypes::None}, {"Melee", WeaponSlotTypes::Melee},
        {"Additional", WeaponSlotTypes::Additional}, {"Main", WeaponSlotTypes::Main},
        {"Heavy", WeaponSlotTypes::Heavy}, {"Universal", WeaponSlotTypes::Universal})
