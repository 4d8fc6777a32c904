#pragma once
// Get into a vehicle of a kind (and model, when named): the vehicles in use
// that would do are marked on screen meanwhile.
#include "engine/core/Object.h"
#include "quests/BaseTask.h"
#include "vehicles/VehicleList.h"
#include "vehicles/VehicleType.h"

class StealAVehicleTask : public BaseTask {
 public:
  Game::Vehicle::VehicleList SpecificVehicleName = Game::Vehicle::VehicleList::None;
  Game::Vehicle::VehicleType VehicleType = Game::Vehicle::VehicleType::Any;
  int countVisualMarks = 3;
  std::string markVisualType = "Vehicle";
  vg::Ref<vg::SceneObject> searchGo;

  void TaskStart() override;
  void GetIntoVehicleEvent(Vehicle* vehicle) override;
  void Finished() override;
  bool Matches(Vehicle& vehicle) const;
  const char* KindName() const override { return "StealAVehicleTask"; }
};
