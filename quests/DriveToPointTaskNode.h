#pragma once
// Builds a DriveToPointTask. The point is PointPath (a scene path), else
// PointPosition, else the node itself.
#include "quests/TaskNode.h"
#include "vehicles/VehicleList.h"
#include "vehicles/VehicleType.h"

class DriveToPointTaskNode : public TaskNode {
  VG_TYPE(DriveToPointTaskNode)
 public:
  vg::Ref<vg::SceneObject> PointPosition;
  std::string PointPath;
  Game::Vehicle::VehicleList VehicleName = Game::Vehicle::VehicleList::None;
  float PointRadius = 2.0f;  // > 0
  Game::Vehicle::VehicleType VehicleType = Game::Vehicle::VehicleType::Any;

  std::unique_ptr<BaseTask> ToPo() override;

 protected:
  // The common fields, checked.
  void Fill(class DriveToPointTask& task);
};
