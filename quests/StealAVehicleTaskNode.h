/*
 * Holds the layout fields of a steal task; by default it accepts a vehicle of any type.
 */
#pragma once
// Builds a StealAVehicleTask.
#include "quests/TaskNode.h"
#include "vehicles/VehicleList.h"
#include "vehicles/VehicleType.h"

class StealAVehicleTaskNode : public TaskNode {
  VG_TYPE(StealAVehicleTaskNode)
 public:
  // None leaves the choice to VehicleType alone.
  Game::Vehicle::VehicleList VehicleName = Game::Vehicle::VehicleList::None;
  Game::Vehicle::VehicleType VehicleType = Game::Vehicle::VehicleType::Any;
  int MarksCount = 3;  // >= 0
  std::string MarksType = "Vehicle";

  std::unique_ptr<BaseTask> ToPo() override;
};
