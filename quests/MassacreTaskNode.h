#pragma once
// Builds a MassacreTask.
#include "quests/TaskNode.h"

class MassacreTaskNode : public TaskNode {
  VG_TYPE(MassacreTaskNode)
 public:
  int WeaponItemID = 0;           // 0 or a weapon item of the registry
  int RequiredVictimsCount = 50;  // >= 1
  int MarksCount = 5;
  std::string MarksTypeNPC = "Kill";

  std::unique_ptr<BaseTask> ToPo() override;
};
