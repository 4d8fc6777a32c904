/*
 * Ties a respawner to a quest or one of its tasks. Binding by name in start supplies both pointers
 * and a callback that drives SetActive, which respawns the object when the quest part begins and
 * returns it to the pool when it ends.
 */
#include "quests/QuestObjectRespawner.h"

#include "core/PoolManager.h"
#include "economy/QuestPickUp.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "quests/Qwest.h"

void QuestObjectRespawner::describe(vg::TypeBuilder<QuestObjectRespawner>& b) {
  b.inherit<ObjectRespawner>();
  b.field("QwestName", &QuestObjectRespawner::QwestName)
      .field("TaskName", &QuestObjectRespawner::TaskName);
}
VG_REGISTER(QuestObjectRespawner, "QuestObjectRespawner")

void QuestObjectRespawner::start() {
  if (!binding.Bind(QwestName, TaskName, *this, [this](bool started) { SetActive(started); }))
    return;
  qwest = binding.qwest;
  Task = binding.task;
}

void QuestObjectRespawner::onDestroy() { binding.Unbind(); }

void QuestObjectRespawner::onEnable() {
  if (!ActivateRespawn) return;
  Respawn();
  vg::SceneObject* o = GetControlledObject();
  // The bound task wins; otherwise the item belongs to the quest's current task, or to none.
  if (QuestPickUp* item = o ? o->getComponentInChildren<QuestPickUp>(true) : nullptr)
    item->RelatedTask = Task ? Task : (qwest ? qwest->GetCurrentTask() : nullptr);
}

void QuestObjectRespawner::SetActive(bool on) {
  if (ActivateRespawn == on) return;
  // Set before onEnable is called, which returns at once while the flag is false.
  ActivateRespawn = on;
  if (on) {
    onEnable();
    return;
  }
  // The quest is over: its item leaves the world untaken.
  if (vg::SceneObject* o = GetControlledObject())
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(o);
}
