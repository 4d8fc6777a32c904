#pragma once
// What a camera trigger zone changes while a marked object is inside it.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Game::Character::Events {

enum class EventType : int32_t { Effect = 0, ConfigParam = 1, ConfigMode = 2, LookAt = 3, CustomMessage = 4 };

}  // namespace Game::Character::Events

VG_ENUM(Game::Character::Events::EventType, {"Effect", Game::Character::Events::EventType::Effect},
        {"ConfigParam", Game::Character::Events::EventType::ConfigParam},
        {"ConfigMode", Game::Character::Events::EventType::ConfigMode},
        {"LookAt", Game::Character::Events::EventType::LookAt},
        {"CustomMessage", Game::Character::Events::EventType::CustomMessage})
