/*
 * Defines the states a tracked finger passes through and registers their names with the engine. A
 * state added to the enum needs its own entry in the VG_ENUM list to have a name there.
 */
#pragma once
// A tracked finger's state in the touch-control set.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Game::Character::Input::Mobile {

enum class TouchStatus : int32_t { Invalid = 0, Start = 1, Stationary = 2, Moving = 3, End = 4 };

}  // namespace Game::Character::Input::Mobile

VG_ENUM(Game::Character::Input::Mobile::TouchStatus,
        {"Invalid", Game::Character::Input::Mobile::TouchStatus::Invalid},
        {"Start", Game::Character::Input::Mobile::TouchStatus::Start},
        {"Stationary", Game::Character::Input::Mobile::TouchStatus::Stationary},
        {"Moving", Game::Character::Input::Mobile::TouchStatus::Moving},
        {"End", Game::Character::Input::Mobile::TouchStatus::End})
