/*
 * Supplies the keys of the panel map in ControlsPanelManager and the values that
 * Controls::SetControlsByVehicle picks from.
 */
#pragma once
// Kinds of on-screen control panel; the panel manager keeps one panel per kind.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Game::GlobalComponent {

// The numbers are written out, so adding a kind at the end leaves the others unchanged. A vehicle
// selects a new kind only once SetControlsByVehicle has a case for it.
enum class ControlsType : int32_t {
  // The default of a ControlPanel's type field, so a panel left unset is registered under this
  // key.
  None = 0,
  Any = 1,
  Character = 2,
  OnFoot = 3,
  OnFly = 4,
  Car = 5,
  Tank = 6,
  Moto = 7,
  Bike = 8,
  Boat = 9,
  Copter = 10,
  Plane = 11,
  Mech = 12,
};

}  // namespace Game::GlobalComponent

// This list is kept by hand, so a new enumerator needs its own entry here.
VG_ENUM(Game::GlobalComponent::ControlsType, {"None", Game::GlobalComponent::ControlsType::None},
        {"Any", Game::GlobalComponent::ControlsType::Any},
        {"Character", Game::GlobalComponent::ControlsType::Character},
        {"OnFoot", Game::GlobalComponent::ControlsType::OnFoot},
        {"OnFly", Game::GlobalComponent::ControlsType::OnFly},
        {"Car", Game::GlobalComponent::ControlsType::Car},
        {"Tank", Game::GlobalComponent::ControlsType::Tank},
        {"Moto", Game::GlobalComponent::ControlsType::Moto},
        {"Bike", Game::GlobalComponent::ControlsType::Bike},
        {"Boat", Game::GlobalComponent::ControlsType::Boat},
        {"Copter", Game::GlobalComponent::ControlsType::Copter},
        {"Plane", Game::GlobalComponent::ControlsType::Plane},
        {"Mech", Game::GlobalComponent::ControlsType::Mech})
