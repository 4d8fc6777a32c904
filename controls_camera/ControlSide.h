#pragma once
// The half of the screen a stick or camera panel takes its finger from.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Game::Character::Input::Mobile {

enum class ControlSide : int32_t { Left = 0, Right = 1, Arbitrary = 2 };

}  // namespace Game::Character::Input::Mobile

VG_ENUM(Game::Character::Input::Mobile::ControlSide,
        {"Left", Game::Character::Input::Mobile::ControlSide::Left},
        {"Right", Game::Character::Input::Mobile::ControlSide::Right},
        {"Arbitrary", Game::Character::Input::Mobile::ControlSide::Arbitrary})
