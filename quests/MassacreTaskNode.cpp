/*
 * Turns the designer's massacre settings into a MassacreTask. ToPo checks the victim count and the
 * weapon first, then fills the shared task fields through ToPoBase and copies its own.
 */
#include "quests/MassacreTaskNode.h"

#include "economy/GameItemWeapon.h"
#include "economy/ItemsManager.h"
#include "engine/core/Reflect.h"
#include "quests/MassacreTask.h"

void MassacreTaskNode::describe(vg::TypeBuilder<MassacreTaskNode>& b) {
  b.inherit<TaskNode>();
  b.field("WeaponItemID", &MassacreTaskNode::WeaponItemID)
      .field("RequiredVictimsCount", &MassacreTaskNode::RequiredVictimsCount)
      .field("MarksCount", &MassacreTaskNode::MarksCount)
      .field("MarksTypeNPC", &MassacreTaskNode::MarksTypeNPC);
}
VG_REGISTER(MassacreTaskNode, "MassacreTaskNode")

std::unique_ptr<BaseTask> MassacreTaskNode::ToPo() {
  // The task compares its count after adding a kill, so a target of 0 would never be met.
  if (RequiredVictimsCount < 1)
    Fail("RequiredVictimsCount is " + std::to_string(RequiredVictimsCount));
  if (WeaponItemID != 0) {
    ItemsManager* items = ItemsManager::Instance();
    if (items && !items->inited) items->Init();
    // Only the item's kind is checked here; its weapon template is looked up when the task starts.
    if (!items || !dynamic_cast<GameItemWeapon*>(items->GetItem(WeaponItemID)))
      Fail("unknown weapon " + std::to_string(WeaponItemID));
  }
  auto task = std::make_unique<MassacreTask>();
  ToPoBase(*task);
  task->WeaponItemID = WeaponItemID;
  task->RequiredVictimsCount = RequiredVictimsCount;
  task->MarksCount = MarksCount;
  task->MarksTypeNPC = MarksTypeNPC;
  return task;
}
