/*
 * Checks the collecting settings and builds a CollectItemsTask from them. The wanted kind is
 * compared with the quest item templates listed by the hub, the same list the task later searches
 * when a kill drops an item. After that the fields are copied one to one.
 */
#include "quests/CollectItemTaskNode.h"

#include "economy/QuestPickUp.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "quests/CollectItemsTask.h"
#include "quests/GameEventManager.h"

void CollectItemTaskNode::describe(vg::TypeBuilder<CollectItemTaskNode>& b) {
  b.inherit<TaskNode>();
  b.field("ItemCount", &CollectItemTaskNode::ItemCount)
      .field("QwestPickupType", &CollectItemTaskNode::QwestPickupType)
      .field("TagetFaction", &CollectItemTaskNode::TagetFaction)
      .field("MarksCount", &CollectItemTaskNode::MarksCount)
      .field("MarksTypeNPC", &CollectItemTaskNode::MarksTypeNPC)
      .field("MarksTypePickUp", &CollectItemTaskNode::MarksTypePickUp);
}
VG_REGISTER(CollectItemTaskNode, "CollectItemTaskNode")

std::unique_ptr<BaseTask> CollectItemTaskNode::ToPo() {
  if (ItemCount < 1) Fail("ItemCount is " + std::to_string(ItemCount) + ", expected 1 or more");
  // The kind must have a quest item template under the hub, else nothing could ever be collected.
  bool templated = false;
  // Without a hub the loop is skipped and templated stays false, so a missing hub is reported like
  // a missing template.
  if (GameEventManager* hub = GameEventManager::Find())
    for (const vg::TemplateRef& ref : hub->questPickUps) {
      vg::SceneObject* prefab = ref.get();
      QuestPickUp* item = prefab ? prefab->getComponentInChildren<QuestPickUp>(true) : nullptr;
      if (item && item->type == QwestPickupType) templated = true;
    }
  if (!templated) {
    // A value that has no name in the enum yields nothing here, and the message then shows a
    // question mark.
    auto name = vg::enumName(QwestPickupType);
    Fail("no quest pick-up template of kind " + std::string(name ? *name : "?"));
  }
  auto task = std::make_unique<CollectItemsTask>();
  ToPoBase(*task);
  task->InitialCountToCollect = ItemCount;
  task->PickupType = QwestPickupType;
  task->TargetFaction = TagetFaction;
  task->MarksCount = MarksCount;
  task->MarksTypeNPC = MarksTypeNPC;
  task->MarksTypePickUp = MarksTypePickUp;
  return task;
}
