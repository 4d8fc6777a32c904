#pragma once
// The camera shakes that EffectManager::Create makes by value. Fall has no
// value; it is created by its class.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Game::Character::CameraEffects {

enum class Type : int32_t { Explosion = 0, Stomp = 1, Earthquake = 2, Yes = 3, No = 4, FireKick = 5, SprintShake = 6 };

}  // namespace Game::Character::CameraEffects

VG_ENUM(Game::Character::CameraEffects::Type, {"Explosion", Game::Character::CameraEffects::Type::Explosion},
        {"Stomp", Game::Character::CameraEffects::Type::Stomp},
        {"Earthquake", Game::Character::CameraEffects::Type::Earthquake},
        {"Yes", Game::Character::CameraEffects::Type::Yes}, {"No", Game::Character::CameraEffects::Type::No},
        {"FireKick", Game::Character::CameraEffects::Type::FireKick},
        {"SprintShake", Game::Character::CameraEffects::Type::SprintShake})
