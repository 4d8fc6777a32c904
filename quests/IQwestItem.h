#pragma once
// A quest item in the world, as the quest side sees it: its kind, and the task
// it belongs to (cleared when it goes back to its pool). The quest pick-up
// implements it.
#include "quests/QwestPickupType.h"

class BaseTask;

class IQwestItem {
 public:
  virtual ~IQwestItem() = default;
  virtual QwestPickupType QwestItemType() const = 0;
  virtual void SetRelatedTask(BaseTask* task) = 0;
};
