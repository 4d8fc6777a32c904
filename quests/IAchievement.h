#pragma once
// An achievement as the event hub walks it: it hears the game events, knows
// whether it is done and keeps its own progress. None is built into the game
// yet; the hub walks whatever registers.
#include "quests/IEvent.h"

class IAchievement : public IEvent {
 public:
  virtual void Init() {}
  virtual bool IsDone() const = 0;
  virtual void SaveAchiev() {}
  virtual void LoadAchiev() {}
};
