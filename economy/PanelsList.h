/*
 * Numbers the tabs from 0, with -1 for no tab, and pairs each value with its text name.
 */
#pragma once
// The tabs of the upgrade screen.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class PanelsList : int32_t {
  none = -1,
  MeleeWeapon = 0,
  RangeWeapon = 1,
  Fly = 2,
  Personage = 3,
  Car = 4,
  Defence = 5,
  Special = 6,
};
// A new tab needs its pair here too, or it has no name.
VG_ENUM(PanelsList, {"none", PanelsList::none}, {"MeleeWeapon", PanelsList::MeleeWeapon},
        {"RangeWeapon", PanelsList::RangeWeapon}, {"Fly", PanelsList::Fly},
        {"Personage", PanelsList::Personage}, {"Car", PanelsList::Car},
        {"Defence", PanelsList::Defence}, {"Special", PanelsList::Special})
