/*
 * Tries the move as soon as the task starts and advances to the next task on success.
 */
#include "quests/TeleportPlayerToPositionTask.h"

#include "player/PlayerInteractionsManager.h"

void TeleportPlayerToPositionTask::TaskStart() {
  BaseTask::TaskStart();
  PlayerInteractionsManager* entry = PlayerInteractionsManager::Instance();
  if (entry && entry->TeleportPlayerToPosition(targetPosition, targetRotarion)) Next();
}
