#include "quests/QuestObjectRespawner.h"

#include "core/PoolManager.h"
#include "economy/QuestPickUp.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "quests/GameEventManager.h"

void QuestObjectRespawner::describe(vg::TypeBuilder<QuestObjectRespawner>& b) {
  b.inherit<ObjectRespawner>();
  b.field("QwestName", &QuestObjectRespawner::QwestName)
      .field("TaskName", &QuestObjectRespawner::TaskName);
}
VG_REGISTER(QuestObjectRespawner, "QuestObjectRespawner")

void QuestObjectRespawner::start() {
  GameEventManager* hub = GameEventManager::Find();
  if (hub) hub->EnsureBuilt();
  qwest = hub ? hub->GetQwest(QwestName) : nullptr;
  if (!qwest) {
    vg::log::error("QuestObjectRespawner: no quest \"" + QwestName + "\"", &object());
    return;
  }
  if (!TaskName.empty()) {
    Task = qwest->GetTask(TaskName);
    if (!Task) {
      vg::log::error(
          "QuestObjectRespawner: quest \"" + QwestName + "\" has no task \"" + TaskName + "\"",
          &object());
      return;
    }
    startId = BaseTask::OnStartTask.add(
        [this](Qwest& q, BaseTask& t) {
          if (&q == qwest && &t == Task) SetActive(true);
        },
        *this);
    endId = BaseTask::OnEndTask.add(
        [this](Qwest& q, BaseTask& t) {
          if (&q == qwest && &t == Task) SetActive(false);
        },
        *this);
  } else {
    startId = Qwest::OnStartQwest.add(
        [this](Qwest& q) {
          if (q.Name == qwest->Name) SetActive(true);
        },
        *this);
    endId = Qwest::OnEndQwest.add(
        [this](Qwest& q) {
          if (q.Name == qwest->Name) SetActive(false);
        },
        *this);
  }
}

void QuestObjectRespawner::onDestroy() {
  if (!startId) return;
  if (Task) {
    BaseTask::OnStartTask.remove(startId);
    BaseTask::OnEndTask.remove(endId);
  } else {
    Qwest::OnStartQwest.remove(startId);
    Qwest::OnEndQwest.remove(endId);
  }
}

void QuestObjectRespawner::onEnable() {
  if (!ActivateRespawn) return;
  Respawn();
  vg::SceneObject* o = GetControlledObject();
  if (QuestPickUp* item = o ? o->getComponentInChildren<QuestPickUp>(true) : nullptr)
    item->RelatedTask = Task ? Task : (qwest ? qwest->GetCurrentTask() : nullptr);
}

void QuestObjectRespawner::SetActive(bool on) {
  if (ActivateRespawn == on) return;
  ActivateRespawn = on;
  if (on) {
    onEnable();
    return;
  }
  // The quest is over: its item leaves the world untaken.
  if (vg::SceneObject* o = GetControlledObject())
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(o);
}
