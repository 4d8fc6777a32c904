/*
 * Drives one quest from start to end. Init announces it and starts the first task; MoveToTask
 * closes the current task and opens the given one or, given null, ends the chain: closing dialog,
 * reward, panel, then the hub. DeInit announces the end and rewinds. The status and target queries
 * follow currentTask, a raw pointer to a task the quest owns.
 */
#include "quests/Qwest.h"

#include "core/IInGameLog.h"
#include "engine/core/Log.h"
#include "quests/GameEventManager.h"
#include "quests/IDialogStarter.h"
#include "quests/QwestCompletePanel.h"
#include "quests/QwestTimerManager.h"

namespace {
void Feed(MessageType kind, const std::string& text) {
  if (IInGameLog* log = IInGameLog::Current()) log->RegisterNewMessage(kind, text);
}
}  // namespace

BaseTask& Qwest::AddTask(std::unique_ptr<BaseTask> task) {
  BaseTask& t = *task;
  ownedTasks.push_back(std::move(task));
  TasksList.push_back(&t);
  // The first task added is current at once, so status and target have an answer before Init.
  if (!currentTask) currentTask = &t;
  return t;
}

BaseTask* Qwest::GetTask(const std::string& taskText) const {
  for (BaseTask* t : TasksList)
    if (t->TaskText == taskText) return t;
  return nullptr;
}

vg::Transform* Qwest::GetQwestTarget() const {
  return currentTask ? currentTask->TaskTarget() : nullptr;
}

std::string Qwest::GetQwestStatus() const {
  return QwestTitle + ": " + (currentTask ? currentTask->TaskStatus() : std::string());
}

void Qwest::StartSelectedDialog(const std::string& text) {
  // With the limit at 2, "ok" starts nothing and "Hey" does.
  if (text.size() <= static_cast<size_t>(MinCharDialogLength)) return;
  if (IDialogStarter* dialogs = IDialogStarter::Current()) dialogs->StartDialog(text);
}

void Qwest::Init() {
  OnStartQwest.invoke(*this);
  StartSelectedDialog(StartDialog);
  for (BaseTask* t : TasksList) t->Init(*this);
  if (IsTimeQwest()) {
    if (QwestTimerManager* timer = QwestTimerManager::Find())
      timer->StartCountdown(TimerValue, *this);
    else
      vg::log::error("Qwest \"" + Name + "\": Qwest Timer Manager not found!");
  }
  Feed(MessageType::QuestStart, QwestTitle);
  // Back to the head of the chain, whatever task an earlier run stopped at.
  currentTask = TasksList.empty() ? nullptr : TasksList.front();
  if (currentTask) currentTask->TaskStart();
}

void Qwest::MoveToTask(BaseTask* task) {
  // Finished runs while currentTask still names the old task.
  if (currentTask) currentTask->Finished();
  if (task) {
    currentTask = task;
    if (IsTimeQwest() && task->AdditionalTimer > 0.0f) {
      if (QwestTimerManager* timer = QwestTimerManager::Find()) {
        timer->AddAdditionalTime(task->AdditionalTimer);
        // The feed drops the fraction: 12.7 shows as "12", while the timer gets the full 12.7.
        Feed(MessageType::AddQuestTime, std::to_string(static_cast<int>(task->AdditionalTimer)));
      }
    }
    task->TaskStart();
    if (GameEventManager* hub = GameEventManager::Find()) hub->RefreshQwestArrow();
    return;
  }
  // Reached only with a null task; currentTask still names the last one.
  StartSelectedDialog(EndDialog);
  Feed(MessageType::QuestFinished, QwestTitle);
  if (IsTimeQwest())
    if (QwestTimerManager* timer = QwestTimerManager::Find()) timer->QwestCanceled(*this);
  Rewards.GiveReward();
  if (ShowQwestCompletePanel)
    if (QwestCompletePanel* panel = QwestCompletePanel::Find())
      panel->ShowCompletedQwestInfo("Mission complete", Rewards);
  if (GameEventManager* hub = GameEventManager::Find()) hub->QwestResolved(*this);
}

void Qwest::DeInit() {
  OnEndQwest.invoke(*this);
  currentTask = TasksList.empty() ? nullptr : TasksList.front();
}
