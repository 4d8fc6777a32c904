#pragma once
// Drive a vehicle to a point and leave it there: getting out closer than Range
// ends the task and the vehicle goes away once the hero is out; anywhere else
// the quest goes back to the task before.
#include "quests/DriveToPointTask.h"

class LeaveACarAtPointTask : public DriveToPointTask {
 public:
  float Range = 10.0f;
  std::string AtPointDialog;

  void TaskStart() override;
  void PointReachedByVehicleEvent(vg::Vec3 position, BaseTask* task, Vehicle* vehicle) override;
  void GetOutVehicleEvent(Vehicle* vehicle) override;
  const char* KindName() const override { return "LeaveACarAtPointTask"; }
  // Whether leaving vehicle where it stands completes the task.
  bool LeftAtPoint(Vehicle& vehicle);
};
