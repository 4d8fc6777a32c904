/*
 * Builds a CounterTask in two stages. ToPo checks the settings and creates the task with
 * ReturnTask still empty. ProceedTaskLinks fills it in later, when the list of built tasks is at
 * hand to translate the node into its task.
 */
#include "quests/CounterTaskNode.h"

#include "engine/core/Reflect.h"
#include "quests/CounterTask.h"

void CounterTaskNode::describe(vg::TypeBuilder<CounterTaskNode>& b) {
  b.inherit<TaskNode>();
  b.field("Counts", &CounterTaskNode::Counts).field("ReturnTask", &CounterTaskNode::ReturnTask);
}
VG_REGISTER(CounterTaskNode, "CounterTaskNode")

std::unique_ptr<BaseTask> CounterTaskNode::ToPo() {
  if (Counts < 1) Fail("Counts is " + std::to_string(Counts) + ", expected 1 or more");
  // Returning to itself would count every pass at once and never run the chain.
  if (ReturnTask.get() == this) Fail("ReturnTask is the counter itself");
  // With Counts 1 the first start already goes on, so ReturnTask is not used and may stay empty.
  if (Counts > 1 && !ReturnTask) Fail("no ReturnTask for Counts " + std::to_string(Counts));
  auto task = std::make_unique<CounterTask>();
  ToPoBase(*task);
  task->TaskChecksCount = Counts;
  return task;
}

void CounterTaskNode::ProceedTaskLinks(BaseTask& task, const std::vector<BaseTask*>& tasks,
                                       const std::vector<TaskNode*>& nodes) {
  TaskNode::ProceedTaskLinks(task, tasks, nodes);
  // The cast relies on task being the one this node's ToPo made.
  static_cast<CounterTask&>(task).ReturnTask = GetBaseTask(ReturnTask.get(), tasks, nodes);
}
