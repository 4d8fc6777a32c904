/*
 * Turns layout nodes into tasks in two passes. ToPo builds the task, with ToPoBase filling the
 * shared fields; ProceedTaskLinks then turns the node links into task pointers, which needs the
 * linked tasks to exist already. Layout faults end in a LayoutError.
 */
#include "quests/TaskNode.h"

#include <cstdio>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void TaskNode::describe(vg::TypeBuilder<TaskNode>& b) {
  b.field("TaskText", &TaskNode::TaskText)
      .field("PrevTask", &TaskNode::PrevTask)
      .field("NextTask", &TaskNode::NextTask)
      .field("AdditionalTimer", &TaskNode::AdditionalTimer)
      .field("DialogData", &TaskNode::DialogData)
      .field("EndDialogData", &TaskNode::EndDialogData)
      .field("IsDebug", &TaskNode::IsDebug);
}
VG_REGISTER(TaskNode, "TaskNode")

void TaskNode::Fail(const std::string& what) const {
  throw LayoutError("task \"" + TaskText + "\" (" + object().name() + "): " + what);
}

std::unique_ptr<BaseTask> TaskNode::ToPo() {
  auto task = std::make_unique<BaseTask>();
  ToPoBase(*task);
  return task;
}

void TaskNode::ToPoBase(BaseTask& task) const {
  // Checked here so that derived nodes calling ToPoBase get the same test; zero is allowed.
  if (AdditionalTimer < 0.0f) Fail("AdditionalTimer is negative");
  task.TaskText = TaskText;
  task.DialogData = DialogData;
  task.EndDialogData = EndDialogData;
  task.AdditionalTimer = AdditionalTimer;
}

// Finds the node's index in nodes and returns the task at that index, so both lists must run in
// the same order. For node B in {A, B} the result is tasks[1].
BaseTask* TaskNode::GetBaseTask(TaskNode* node, const std::vector<BaseTask*>& tasks,
                                const std::vector<TaskNode*>& nodes) const {
  if (!node) return nullptr;
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i] == node) return tasks[i];
  vg::Transform* parent = transform().parent();
  char text[512];
  // The ids tell apart nodes of the same name; a message too long for the buffer is cut.
  std::snprintf(text, sizeof text, "TaskNode-Task corresponding failed %s->%s(%d)-%s(%d) ",
                parent ? parent->object().name().c_str() : "", object().name().c_str(),
                static_cast<int>(object().instanceId()), node->object().name().c_str(),
                static_cast<int>(node->object().instanceId()));
  throw LayoutError(text);
}

void TaskNode::ProceedTaskLinks(BaseTask& task, const std::vector<BaseTask*>& tasks,
                                const std::vector<TaskNode*>& nodes) {
  task.NextTask = GetBaseTask(NextTask.get(), tasks, nodes);
  task.PrevTask = GetBaseTask(PrevTask.get(), tasks, nodes);
}
