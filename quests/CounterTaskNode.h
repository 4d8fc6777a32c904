#pragma once
// Builds a CounterTask: Counts passes, going back to ReturnTask in between.
#include "quests/TaskNode.h"

class CounterTaskNode : public TaskNode {
  VG_TYPE(CounterTaskNode)
 public:
  int Counts = 1;  // >= 1
  vg::Ref<TaskNode> ReturnTask;

  std::unique_ptr<BaseTask> ToPo() override;
  void ProceedTaskLinks(BaseTask& task, const std::vector<BaseTask*>& tasks,
                        const std::vector<TaskNode*>& nodes) override;
};
