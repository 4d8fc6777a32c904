/*
 * Checks the designer's vehicle and mark settings, then copies them into a new StealAVehicleTask
 * together with the shared task fields.
 */
#include "quests/StealAVehicleTaskNode.h"

#include "engine/core/Reflect.h"
#include "quests/StealAVehicleTask.h"

void StealAVehicleTaskNode::describe(vg::TypeBuilder<StealAVehicleTaskNode>& b) {
  b.inherit<TaskNode>();
  b.field("VehicleName", &StealAVehicleTaskNode::VehicleName)
      .field("VehicleType", &StealAVehicleTaskNode::VehicleType)
      .field("MarksCount", &StealAVehicleTaskNode::MarksCount)
      .field("MarksType", &StealAVehicleTaskNode::MarksType);
}
VG_REGISTER(StealAVehicleTaskNode, "StealAVehicleTaskNode")

std::unique_ptr<BaseTask> StealAVehicleTaskNode::ToPo() {
  // Zero is accepted: the task then runs without marks.
  if (MarksCount < 0) Fail("MarksCount is negative");
  // None is refused for the type only; as VehicleName it means that the model does not matter.
  if (VehicleType == Game::Vehicle::VehicleType::None) Fail("VehicleType None names no vehicle");
  auto task = std::make_unique<StealAVehicleTask>();
  ToPoBase(*task);
  task->SpecificVehicleName = VehicleName;
  task->VehicleType = VehicleType;
  task->countVisualMarks = MarksCount;
  task->markVisualType = MarksType;
  return task;
}
