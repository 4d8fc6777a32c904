/*
 * Looks a quest up by name and turns the global start and end events, which fire for every quest
 * or task, into one callback for the bound one. An empty task name listens to the quest events,
 * any other to the task events. IsCurrent answers for the present moment, since an event fired
 * before Bind is not repeated.
 */
#include "quests/QwestBinding.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "quests/BaseTask.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"

bool QwestBinding::Bind(const std::string& qwestName, const std::string& taskName,
                        vg::Component& owner, Changed changed) {
  GameEventManager* hub = GameEventManager::Find();
  // The quests must be built before the lookup, whichever component starts first.
  if (hub) hub->EnsureBuilt();
  qwest = hub ? hub->GetQwest(qwestName) : nullptr;
  const std::string who = owner.type().name;
  if (!qwest) {
    vg::log::error(who + ": no quest \"" + qwestName + "\"", &owner.object());
    return false;
  }
  if (taskName.empty()) {
    startId = Qwest::OnStartQwest.add(
        [this, changed](Qwest& q) {
          if (q.Name == qwest->Name) changed(true);
        },
        owner);
    endId = Qwest::OnEndQwest.add(
        [this, changed](Qwest& q) {
          if (q.Name == qwest->Name) changed(false);
        },
        owner);
    return true;
  }
  task = qwest->GetTask(taskName);
  // qwest is already set here and task is null, which IsCurrent takes as a whole-quest binding;
  // callers must stop on false.
  if (!task) {
    vg::log::error(who + ": quest \"" + qwestName + "\" has no task \"" + taskName + "\"",
                   &owner.object());
    return false;
  }
  startId = BaseTask::OnStartTask.add(
      [this, changed](Qwest& q, BaseTask& t) {
        if (&q == qwest && &t == task) changed(true);
      },
      owner);
  endId = BaseTask::OnEndTask.add(
      [this, changed](Qwest& q, BaseTask& t) {
        if (&q == qwest && &t == task) changed(false);
      },
      owner);
  return true;
}

void QwestBinding::Unbind() {
  if (!startId) return;
  // An id belongs to the event that issued it, and task tells which pair that was.
  if (task) {
    BaseTask::OnStartTask.remove(startId);
    BaseTask::OnEndTask.remove(endId);
  } else {
    Qwest::OnStartQwest.remove(startId);
    Qwest::OnEndQwest.remove(endId);
  }
  startId = endId = 0;
}

bool QwestBinding::IsCurrent() const {
  GameEventManager* hub = GameEventManager::Find();
  if (!hub || !qwest) return false;
  const auto& active = hub->ActiveQwests();
  if (std::find(active.begin(), active.end(), qwest) == active.end()) return false;
  return !task || qwest->GetCurrentTask() == task;
}
