/*
 * Gives quest steps their shared start, finish and navigation. Starting and finishing show the
 * step's dialogs and tell listeners through static events, while Next() and Back() hand the move
 * itself to the owning quest. Without a quest set by Init() no event is sent and no move is made.
 */
#include "quests/BaseTask.h"

#include "engine/core/SceneObject.h"
#include "quests/GameEventManager.h"
#include "quests/IDialogStarter.h"
#include "quests/Qwest.h"

vg::Transform* BaseTask::TaskTarget() const {
  return Target ? &Target->transform() : nullptr;
}

void BaseTask::Init(Qwest& qwest) {
  CurrentQwest = &qwest;
}

void BaseTask::TaskStart() {
  GameEventManager* hub = GameEventManager::Find();
  // A refusal by the hub skips both the dialog and the event; with no hub the task starts anyway.
  if (hub && !hub->TaskSelectionAvailable()) return;
  StartDialog(DialogData);
  if (CurrentQwest) OnStartTask.invoke(*CurrentQwest, *this);
}

void BaseTask::Finished() {
  // Sent before Target is cleared, so listeners can still read it.
  if (CurrentQwest) OnEndTask.invoke(*CurrentQwest, *this);
  StartDialog(EndDialogData);
  Target.reset();
}

void BaseTask::StartDialog(const std::string& text) {
  // A text must be longer than the minimum to open a dialog, so empty dialog fields stay silent.
  if (text.size() <= static_cast<size_t>(Qwest::MinCharDialogLength)) return;
  if (IDialogStarter* dialogs = IDialogStarter::Current()) dialogs->StartDialog(text);
}

void BaseTask::Next() {
  if (CurrentQwest) CurrentQwest->MoveToTask(NextTask);
}

void BaseTask::Back() {
  if (!CurrentQwest) return;
  if (PrevTask) {
    CurrentQwest->MoveToTask(PrevTask);
    return;
  }
  // Nothing before the first task: the quest fails rather than ending as done.
  if (GameEventManager* hub = GameEventManager::Find()) hub->QwestFailed(*CurrentQwest);
}
