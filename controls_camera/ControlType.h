#pragma once
// Kinds of control in the touch-control set, and which half of the screen a
// control takes its finger from; the numbers are those of the layout files.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Game::Character::Input::Mobile {

enum class ControlType : int32_t {
  None = 0,
  Stick = 1,
  CameraPanel = 2,
  Button = 3,
  Zoom = 4,
  Rotate = 5,
  Pan = 6
};

}  // namespace Game::Character::Input::Mobile

VG_ENUM(Game::Character::Input::Mobile::ControlType,
        {"None", Game::Character::Input::Mobile::ControlType::None},
        {"Stick", Game::Character::Input::Mobile::ControlType::Stick},
        {"CameraPanel", Game::Character::Input::Mobile::ControlType::CameraPanel},
        {"Button", Game::Character::Input::Mobile::ControlType::Button},
        {"Zoom", Game::Character::Input::Mobile::ControlType::Zoom},
        {"Rotate", Game::Character::Input::Mobile::ControlType::Rotate},
        {"Pan", Game::Character::Input::Mobile::ControlType::Pan})
