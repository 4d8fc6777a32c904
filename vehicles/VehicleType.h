/*
 * Defines the vehicle kinds as fixed 32-bit values and pairs each with its name in text.
 */
#pragma once
// Kinds of drivable vehicle, shared by the vehicles, the control panels and the shop.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Game::Vehicle {

enum class VehicleType : int32_t {
  // Lies below zero, so a value-initialized VehicleType{} is Car (0), not None; set None
  // explicitly.
  None = -1,
  Car = 0,
  Any = 1,
  Motorbike = 2,
  Bicycle = 3,
  Tank = 4,
  Copter = 5,
  Boat = 6,
  Plane = 7,
  Mech = 8,
};

}  // namespace Game::Vehicle

// The pairs are written by hand, so a kind added to the enum needs its own entry here.
VG_ENUM(Game::Vehicle::VehicleType, {"None", Game::Vehicle::VehicleType::None},
        {"Car", Game::Vehicle::VehicleType::Car}, {"Any", Game::Vehicle::VehicleType::Any},
        {"Motorbike", Game::Vehicle::VehicleType::Motorbike},
        {"Bicycle", Game::Vehicle::VehicleType::Bicycle},
        {"Tank", Game::Vehicle::VehicleType::Tank}, {"Copter", Game::Vehicle::VehicleType::Copter},
        {"Boat", Game::Vehicle::VehicleType::Boat}, {"Plane", Game::Vehicle::VehicleType::Plane},
        {"Mech", Game::Vehicle::VehicleType::Mech})
