/*
 * Fixes the numbering that the input code indexes with: an InputType is cast straight to a
 * position in the slot array, and InputSlotCount bounds the loops over it. Order matters as much
 * as value, because InputManager::EnableInputGroup switches runs of neighbouring slots. The tables
 * at the end give the enumerators their names and have to be kept in step with the enums.
 */
#pragma once
// Kinds of input slots, the groups that switch them and the input presets.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Game::Character::Input {

// The value is the slot index.
enum class InputType : int32_t {
  Pan = 0,
  Zoom = 1,
  Rotate = 2,
  Move = 3,
  Reset = 4,
  // Upper end of the CameraMove range; a camera input numbered after it would not be switched by
  // that group.
  Aim = 5,
  // Lower end of the Character range, which runs up to Action.
  Fire = 6,
  Crouch = 7,
  Walk = 8,
  Sprint = 9,
  Jump = 10,
  Die = 11,
  WaypointPos = 12,
  ShootRope = 13,
  MeleeArm = 14,
  MeleeFoot = 15,
  Fly = 16,
  Action = 17,
  // Has to stay one above the last real input: 18 makes InputSlotCount 19. Its slot is reached by
  // the All group but not by CameraMove or Character.
  InputLast = 18,  // count marker; still has a slot of its own
};

// One slot per value of InputType, InputLast included.
inline constexpr int InputSlotCount = static_cast<int>(InputType::InputLast) + 1;

// These are plain choices, not bit flags, so groups cannot be combined with a bitwise or.
enum class InputGroup : int32_t { CameraMove = 0, Character = 1, All = 2, None = 3 };

// Matched against GameInput::PresetType() to find the component that fills the slots; a value
// without such a component on the hub's object selects nothing.
enum class InputPreset : int32_t {
  ThirdPerson = 0,
  RTS = 1,
  RPG = 2,
  Orbit = 3,
  FPS = 4,
  Custom = 5
};

}  // namespace Game::Character::Input

// The tables stand outside the namespace, so the types are spelled in full. Each entry ties a
// string to an enumerator, not to a number: renumbering leaves the names intact, while a rename
// needs the string changed too.
VG_ENUM(Game::Character::Input::InputType, {"Pan", Game::Character::Input::InputType::Pan},
        {"Zoom", Game::Character::Input::InputType::Zoom},
        {"Rotate", Game::Character::Input::InputType::Rotate},
        {"Move", Game::Character::Input::InputType::Move},
        {"Reset", Game::Character::Input::InputType::Reset},
        {"Aim", Game::Character::Input::InputType::Aim},
        {"Fire", Game::Character::Input::InputType::Fire},
        {"Crouch", Game::Character::Input::InputType::Crouch},
        {"Walk", Game::Character::Input::InputType::Walk},
        {"Sprint", Game::Character::Input::InputType::Sprint},
        {"Jump", Game::Character::Input::InputType::Jump},
        {"Die", Game::Character::Input::InputType::Die},
        {"WaypointPos", Game::Character::Input::InputType::WaypointPos},
        {"ShootRope", Game::Character::Input::InputType::ShootRope},
        {"MeleeArm", Game::Character::Input::InputType::MeleeArm},
        {"MeleeFoot", Game::Character::Input::InputType::MeleeFoot},
        {"Fly", Game::Character::Input::InputType::Fly},
        {"Action", Game::Character::Input::InputType::Action},
        {"InputLast", Game::Character::Input::InputType::InputLast})
VG_ENUM(Game::Character::Input::InputGroup,
        {"CameraMove", Game::Character::Input::InputGroup::CameraMove},
        {"Character", Game::Character::Input::InputGroup::Character},
        {"All", Game::Character::Input::InputGroup::All},
        {"None", Game::Character::Input::InputGroup::None})
VG_ENUM(Game::Character::Input::InputPreset,
        {"ThirdPerson", Game::Character::Input::InputPreset::ThirdPerson},
        {"RTS", Game::Character::Input::InputPreset::RTS},
        {"RPG", Game::Character::Input::InputPreset::RPG},
        {"Orbit", Game::Character::Input::InputPreset::Orbit},
        {"FPS", Game::Character::Input::InputPreset::FPS},
        {"Custom", Game::Character::Input::InputPreset::Custom})
