/*
 * Exposes the arrival dialog and leave radius as designer fields and copies them into a new task
 * after the inherited Fill.
 */
#include "quests/LeaveACarAtPointTaskNode.h"

#include "engine/core/Reflect.h"
#include "quests/LeaveACarAtPointTask.h"

void LeaveACarAtPointTaskNode::describe(vg::TypeBuilder<LeaveACarAtPointTaskNode>& b) {
  b.inherit<DriveToPointTaskNode>();
  b.field("AtPointDialog", &LeaveACarAtPointTaskNode::AtPointDialog)
      .field("LeaveRange", &LeaveACarAtPointTaskNode::LeaveRange);
}
VG_REGISTER(LeaveACarAtPointTaskNode, "LeaveACarAtPointTaskNode")

std::unique_ptr<BaseTask> LeaveACarAtPointTaskNode::ToPo() {
  // A distance is never below zero, so with a range of 0 LeftAtPoint could never hold.
  if (LeaveRange <= 0.0f) Fail("LeaveRange must be above 0");
  auto task = std::make_unique<LeaveACarAtPointTask>();
  Fill(*task);
  task->Range = LeaveRange;
  task->AtPointDialog = AtPointDialog;
  return task;
}
