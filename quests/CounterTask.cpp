/*
 * Counts its own starts and sends the quest back to ReturnTask until the count is reached: with
 * TaskChecksCount 3, the first two starts loop and the third calls Next.
 */
#include "quests/CounterTask.h"

#include "quests/Qwest.h"

void CounterTask::Init(Qwest& qwest) {
  BaseTask::Init(qwest);
  checkedCount = 0;
}

void CounterTask::TaskStart() {
  ++checkedCount;
  if (checkedCount >= TaskChecksCount) {
    Next();
    return;
  }
  BaseTask::TaskStart();
  if (CurrentQwest) CurrentQwest->MoveToTask(ReturnTask);
}

std::string CounterTask::TaskStatus() const {
  return TaskText;
}
