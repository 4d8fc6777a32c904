/*
 * Checks the driving settings, settles where the point is and copies everything into a task. Fill
 * works on a task it is handed, so ToPo just creates the object and passes it in.
 */
#include "quests/DriveToPointTaskNode.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "quests/DriveToPointTask.h"

void DriveToPointTaskNode::describe(vg::TypeBuilder<DriveToPointTaskNode>& b) {
  b.inherit<TaskNode>();
  b.field("PointPosition", &DriveToPointTaskNode::PointPosition)
      .field("PointPath", &DriveToPointTaskNode::PointPath)
      .field("VehicleName", &DriveToPointTaskNode::VehicleName)
      .field("PointRadius", &DriveToPointTaskNode::PointRadius)
      .field("VehicleType", &DriveToPointTaskNode::VehicleType);
}
VG_REGISTER(DriveToPointTaskNode, "DriveToPointTaskNode")

void DriveToPointTaskNode::Fill(DriveToPointTask& task) {
  ToPoBase(task);
  if (PointRadius <= 0.0f) Fail("PointRadius must be above 0");
  // None is not the wildcard; Any is the value that accepts every type.
  if (VehicleType == Game::Vehicle::VehicleType::None) Fail("VehicleType None names no vehicle");
  vg::SceneObject* at = PointPosition.get();
  // A path wins even when PointPosition is set, and one that finds nothing is reported instead of
  // falling back to the other two.
  if (!PointPath.empty()) {
    at = vg::engine().find(PointPath);
    if (!at) Fail("no point \"" + PointPath + "\" in the scene");
  }
  // The position is read once, here; moving the object later does not move the task's point.
  task.PointPosition = at ? at->transform().position() : transform().position();
  task.SpecificVehicleName = VehicleName;
  task.PointRadius = PointRadius;
  task.VehicleType = VehicleType;
}

std::unique_ptr<BaseTask> DriveToPointTaskNode::ToPo() {
  auto task = std::make_unique<DriveToPointTask>();
  Fill(*task);
  return task;
}
