/*
 * Extends the drive task's designer fields with an arrival dialog and a leave radius.
 */
#pragma once
// Builds a LeaveACarAtPointTask.
#include "quests/DriveToPointTaskNode.h"

class LeaveACarAtPointTaskNode : public DriveToPointTaskNode {
  VG_TYPE(LeaveACarAtPointTaskNode)
 public:
  std::string AtPointDialog;
  float LeaveRange = 10.0f;  // > 0

  std::unique_ptr<BaseTask> ToPo() override;
};
