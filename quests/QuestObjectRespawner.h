#pragma once
// A respawner that keeps its object in the world only while its quest runs
// (and, with TaskName, while that task is current). The quest item it places
// is linked to the task, so taking it counts for that task.
#include <string>

#include "core/ObjectRespawner.h"
#include "quests/QwestBinding.h"

class Qwest;
class BaseTask;

class QuestObjectRespawner : public ObjectRespawner {
  VG_TYPE(QuestObjectRespawner)
 public:
  std::string QwestName;  // the quest node's object name
  std::string TaskName;   // the task's TaskText; empty: the whole quest
  Qwest* qwest = nullptr;
  BaseTask* Task = nullptr;
  bool ActivateRespawn = false;

  void start() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  void SetActive(bool on);
  QwestBinding binding;
};
