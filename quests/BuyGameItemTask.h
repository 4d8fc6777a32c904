#pragma once
// Buy an item in the shop, with money (or gems) given at the start to pay
// for it. An item owned already (and sold only once) ends the task at once.
#include "quests/BaseTask.h"

class BuyGameItemTask : public BaseTask {
 public:
  int AddMoneyBeforeStartTask = 0;
  int ItemID = 0;
  bool InGems = false;
  GameItem* targetItem = nullptr;

  void TaskStart() override;
  void BuyItemEvent(GameItem* item) override;
  const char* KindName() const override { return "BuyGameItemTask"; }
};
