#pragma once
// A quest: a chain of tasks with an optional countdown, dialogs, rewards and
// follow-up quests. Built from the quest layout, run by the event hub.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vec3.h"
#include "quests/BaseTask.h"
#include "quests/UniversalReward.h"

class Qwest {
 public:
  using QwestAction = vg::Event<Qwest&>;
  static constexpr int MinCharDialogLength = 2;  // a dialog text is started only when longer

  std::string Name;  // the quest node's object name; the key of the stored status
  std::string QwestTitle;
  UniversalReward Rewards;
  bool ShowQwestCompletePanel = true;
  float TimerValue = 0.0f;  // > 0 makes a timed quest
  bool RepeatableQuest = false;
  int MMMarkId = -1;
  std::vector<BaseTask*> TasksList;  // in node order
  Qwest* ParentQwest = nullptr;
  std::vector<Qwest*> QwestTree;  // follow-ups
  vg::Vec3 StartPosition;
  float AdditionalStartPointRadius = 0.0f;
  std::string StartDialog;
  std::string EndDialog;

  static inline QwestAction OnStartQwest;
  static inline QwestAction OnEndQwest;

  bool IsTimeQwest() const { return TimerValue > 0.0f; }

  // The quest owns its tasks; TasksList keeps their order.
  BaseTask& AddTask(std::unique_ptr<BaseTask> task);

  void Init();
  void MoveToTask(BaseTask* task);
  void DeInit();
  BaseTask* GetCurrentTask() const { return currentTask; }
  BaseTask* GetTask(const std::string& taskText) const;
  vg::Transform* GetQwestTarget() const;
  std::string GetQwestStatus() const;
  void StartSelectedDialog(const std::string& text);

 private:
  std::vector<std::unique_ptr<BaseTask>> ownedTasks;
  BaseTask* currentTask = nullptr;
};
