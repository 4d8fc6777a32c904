#pragma once
// Runs the chain from ReturnTask again until it has been through here
// TaskChecksCount times, then goes on.
#include "quests/BaseTask.h"

class CounterTask : public BaseTask {
 public:
  int TaskChecksCount = 1;
  BaseTask* ReturnTask = nullptr;
  int checkedCount = 0;

  void Init(Qwest& qwest) override;
  void TaskStart() override;
  std::string TaskStatus() const override;
  const char* KindName() const override { return "CounterTask"; }
};
