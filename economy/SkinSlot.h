/*
 * Numbers the places a worn item can occupy, ties each number to a text name for data, and tells
 * the two groups apart with one comparison.
 */
#pragma once
// Where a worn item sits: below 100 body parts dressed by clothes, from 100
// places on the body that accessories hang on.
#include <cstdint>

#include "engine/core/EnumNames.h"

// The values are written out because the group is read from the number: a new accessory place
// needs a value of 100 or more, a new body part one below it.
enum class SkinSlot : int32_t {
  Head = 0,
  Face = 1,
  Body = 2,
  Arms = 3,
  Forearms = 4,
  Hands = 5,
  Thighs = 6,
  Shins = 7,
  Foots = 8,
  ExternalBody = 9,
  ExternalFoots = 10,
  ExternalForearms = 11,
  Hat = 100,
  Glass = 101,
  Mask = 102,
  LeftBracelet = 103,
  RightBracelet = 104,
  LeftHuckle = 105,
  RightHuckle = 106,
  LeftPalm = 107,
  RightPalm = 108,
  LeftToe = 109,
  RightToe = 110,
};
// Pairs names with values by hand, so a new slot has to be added here as well as in the enum.
VG_ENUM(SkinSlot, {"Head", SkinSlot::Head}, {"Face", SkinSlot::Face}, {"Body", SkinSlot::Body},
        {"Arms", SkinSlot::Arms}, {"Forearms", SkinSlot::Forearms}, {"Hands", SkinSlot::Hands},
        {"Thighs", SkinSlot::Thighs}, {"Shins", SkinSlot::Shins}, {"Foots", SkinSlot::Foots},
        {"ExternalBody", SkinSlot::ExternalBody}, {"ExternalFoots", SkinSlot::ExternalFoots},
        {"ExternalForearms", SkinSlot::ExternalForearms}, {"Hat", SkinSlot::Hat},
        {"Glass", SkinSlot::Glass}, {"Mask", SkinSlot::Mask},
        {"LeftBracelet", SkinSlot::LeftBracelet}, {"RightBracelet", SkinSlot::RightBracelet},
        {"LeftHuckle", SkinSlot::LeftHuckle}, {"RightHuckle", SkinSlot::RightHuckle},
        {"LeftPalm", SkinSlot::LeftPalm}, {"RightPalm", SkinSlot::RightPalm},
        {"LeftToe", SkinSlot::LeftToe}, {"RightToe", SkinSlot::RightToe})

inline constexpr bool IsAccessorySlot(SkinSlot slot) {
  // ExternalForearms (11) gives false, Hat (100) gives true.
  return static_cast<int32_t>(slot) >= 100;
}
