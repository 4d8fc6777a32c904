#pragma once
// Drive to a point, in a vehicle of a kind (and model, when named). Started on
// foot, getting out or dying sends the quest back to the task before.
#include "engine/math/Vec3.h"
#include "quests/BaseTask.h"
#include "vehicles/VehicleList.h"
#include "vehicles/VehicleType.h"

class QwestVehiclePoint;

class DriveToPointTask : public BaseTask {
 public:
  vg::Vec3 PointPosition;
  Game::Vehicle::VehicleList SpecificVehicleName = Game::Vehicle::VehicleList::None;
  float PointRadius = 2.0f;
  Game::Vehicle::VehicleType VehicleType = Game::Vehicle::VehicleType::Any;
  vg::Ref<QwestVehiclePoint> point;

  void TaskStart() override;
  void PointReachedByVehicleEvent(vg::Vec3 position, BaseTask* task, Vehicle* vehicle) override;
  void PlayerDeadEvent(DethType) override { Back(); }
  void GetOutVehicleEvent(Vehicle*) override { Back(); }
  void Finished() override;
  const char* KindName() const override { return "DriveToPointTask"; }

  bool Matches(Vehicle& vehicle) const;
  static bool HeroDrives();

 protected:
  void PlacePoint();
  void ReturnPoint();
};
