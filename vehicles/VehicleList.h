/*
 * Fixes the numbers of the vehicle models and door sides and registers their names with the
 * engine, which is where GetString looks up most of its texts. A new model needs both an
 * enumerator and a VG_VL entry.
 */
#pragma once
// The model of a vehicle part, and its display name.
#include <cstdint>
#include <string>

#include "engine/core/EnumNames.h"

namespace Game::Vehicle {

// Each number is written out, so adding or moving a line does not shift the others. The values
// jump from 29 to 100.
enum class VehicleList : int32_t {
  None = 0,
  Tanky = 1,
  Pregunta = 2,
  Alpine = 3,
  SteelSnake = 4,
  ZBird = 5,
  Arancione = 6,
  SkyRay = 7,
  Cervo = 8,
  Bike = 9,
  MamasCar = 10,
  Jeep = 11,
  Van = 12,
  Universal = 13,
  Ambulance = 14,
  Police = 15,
  Hornet = 16,
  MotoCrosser = 17,
  ShadowFighter = 18,
  RateSpacer = 19,
  Avalanche = 20,
  Longcarr = 21,
  Hammster = 22,
  Taxi = 23,
  Bigfoot = 24,
  Spider = 25,
  Steam = 26,
  Skull = 27,
  Infinius = 28,
  HoneyBadger = 29,
  GT_F5 = 100,
  Moto_GT = 101,
  Boxmaster_A7 = 102,
  R9 = 103,
  MiniCar = 104,
  UltraVroom3 = 105,
};

enum class VehicleDoor : int32_t { LeftDoor = 0, RightDoor = 1 };

struct VehicleListExtension {
  // The shop's name of a model; the member name for most.
  static std::string GetString(VehicleList model);
};

}  // namespace Game::Vehicle

// Builds name and value from one word, so they cannot differ: VG_VL(Taxi) gives {"Taxi",
// Game::Vehicle::VehicleList::Taxi}.
#define VG_VL(n) {#n, Game::Vehicle::VehicleList::n}
// A model left out here has no name to find, and GetString would show its number.
VG_ENUM(Game::Vehicle::VehicleList, VG_VL(None), VG_VL(Tanky), VG_VL(Pregunta), VG_VL(Alpine),
        VG_VL(SteelSnake), VG_VL(ZBird), VG_VL(Arancione), VG_VL(SkyRay), VG_VL(Cervo),
        VG_VL(Bike), VG_VL(MamasCar), VG_VL(Jeep), VG_VL(Van), VG_VL(Universal),
        VG_VL(Ambulance), VG_VL(Police), VG_VL(Hornet), VG_VL(MotoCrosser), VG_VL(ShadowFighter),
        VG_VL(RateSpacer), VG_VL(Avalanche), VG_VL(Longcarr), VG_VL(Hammster), VG_VL(Taxi),
        VG_VL(Bigfoot), VG_VL(Spider), VG_VL(Steam), VG_VL(Skull), VG_VL(Infinius),
        VG_VL(HoneyBadger), VG_VL(GT_F5), VG_VL(Moto_GT), VG_VL(Boxmaster_A7), VG_VL(R9),
        VG_VL(MiniCar), VG_VL(UltraVroom3))
#undef VG_VL
VG_ENUM(Game::Vehicle::VehicleDoor, {"LeftDoor", Game::Vehicle::VehicleDoor::LeftDoor},
        {"RightDoor", Game::Vehicle::VehicleDoor::RightDoor})
