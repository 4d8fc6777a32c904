#pragma once
// Base of the task nodes of the quest layout: each builds its task. The
// designers' NextTask and PrevTask links chain the tasks (empty: none).
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "quests/BaseTask.h"

class TaskNode : public vg::Component {
  VG_TYPE(TaskNode)
 public:
  std::string TaskText;
  vg::Ref<TaskNode> PrevTask;
  vg::Ref<TaskNode> NextTask;
  float AdditionalTimer = 0.0f;
  std::string DialogData;
  std::string EndDialogData;
  bool IsDebug = false;

  // A layout fault; the message names the quest, task or field.
  class LayoutError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // A task that needs a part of the game not built yet: its quest waits, with an info line.
  class HeldBack : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  virtual std::unique_ptr<BaseTask> ToPo();
  virtual void ProceedTaskLinks(BaseTask& task, const std::vector<BaseTask*>& tasks,
                                const std::vector<TaskNode*>& nodes);
  void ToPoBase(BaseTask& task) const;
  // The task built from node, or the layout exception when node is not one of nodes.
  BaseTask* GetBaseTask(TaskNode* node, const std::vector<BaseTask*>& tasks,
                        const std::vector<TaskNode*>& nodes) const;

 protected:
  [[noreturn]] void Fail(const std::string& what) const;
};
