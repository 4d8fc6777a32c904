#pragma once
// Builds a BuyGameItemTask; ItemID must name an item of the registry.
#include "quests/TaskNode.h"

class BuyGameItemTaskNode : public TaskNode {
  VG_TYPE(BuyGameItemTaskNode)
 public:
  int AddMoneyBeforeStartTask = 0;
  int ItemID = 0;
  bool InGems = false;

  std::unique_ptr<BaseTask> ToPo() override;
};
