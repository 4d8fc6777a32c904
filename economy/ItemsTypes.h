/*
 * Numbers the item categories explicitly and pairs each with a text name for enum lookups.
 */
#pragma once
// What an item is: decides its shop category and how equipping treats it.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class ItemsTypes : int32_t {
  None = -1,
  Weapon = 0,
  PatronContainer = 1,
  Clothes = 2,
  Accessory = 3,
  Ability = 4,
  Pack = 5,
  Bonus = 6,
  PowerUp = 7,
  Vehicle = 8,
  Money = 9,
};
// This table repeats the enum by hand: a new category needs an entry here as well, or its value
// has no registered name.
VG_ENUM(ItemsTypes, {"None", ItemsTypes::None}, {"Weapon", ItemsTypes::Weapon},
        {"PatronContainer", ItemsTypes::PatronContainer}, {"Clothes", ItemsTypes::Clothes},
        {"Accessory", ItemsTypes::Accessory}, {"Ability", ItemsTypes::Ability},
        {"Pack", ItemsTypes::Pack}, {"Bonus", ItemsTypes::Bonus}, {"PowerUp", ItemsTypes::PowerUp},
        {"Vehicle", ItemsTypes::Vehicle}, {"Money", ItemsTypes::Money})
