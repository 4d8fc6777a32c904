/*
 * Turns the edited fields into a BuyGameItemTask. The item registry is started on demand, the
 * values are checked against it, and then the common task data and the three fields are copied
 * over.
 */
#include "quests/BuyGameItemTaskNode.h"

#include "economy/ItemsManager.h"
#include "engine/core/Reflect.h"
#include "quests/BuyGameItemTask.h"

void BuyGameItemTaskNode::describe(vg::TypeBuilder<BuyGameItemTaskNode>& b) {
  b.inherit<TaskNode>();
  b.field("AddMoneyBeforeStartTask", &BuyGameItemTaskNode::AddMoneyBeforeStartTask)
      .field("ItemID", &BuyGameItemTaskNode::ItemID)
      .field("InGems", &BuyGameItemTaskNode::InGems);
}
VG_REGISTER(BuyGameItemTaskNode, "BuyGameItemTaskNode")

std::unique_ptr<BaseTask> BuyGameItemTaskNode::ToPo() {
  ItemsManager* items = ItemsManager::Instance();
  // The registry may not have started yet when the hub builds the quests.
  if (items && !items->inited) items->Init();
  // Has to come after the Init above, or a valid ID could look unknown.
  if (!items || !items->GetItem(ItemID)) Fail("unknown item " + std::to_string(ItemID));
  // Zero is allowed: the task then starts without paying anything.
  if (AddMoneyBeforeStartTask < 0) Fail("AddMoneyBeforeStartTask is negative");
  auto task = std::make_unique<BuyGameItemTask>();
  ToPoBase(*task);
  task->AddMoneyBeforeStartTask = AddMoneyBeforeStartTask;
  task->ItemID = ItemID;
  task->InGems = InGems;
  return task;
}
