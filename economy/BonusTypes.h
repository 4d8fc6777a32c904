/*
 * Gives each bonus kind a fixed int32_t value and a text name registered through VG_ENUM.
 */
#pragma once
// What a bonus item gives.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class BonusTypes : int32_t { VIP = 0, Money = 1, WeaponSlot = 2, EXP = 3 };
VG_ENUM(BonusTypes, {"VIP", BonusTypes::VIP}, {"Money", BonusTypes::Money},
        {"WeaponSlot", BonusTypes::WeaponSlot}, {"EXP", BonusTypes::EXP})
