/*
 * Builds a Qwest from this node and the task nodes directly below it. A first pass creates the
 * tasks and chains them in child order, a second resolves the links between them, and then the
 * plain fields are copied. Any throw drops the half-built quest with its tasks, so the caller gets
 * a complete quest or none.
 */
#include "quests/QwestNode.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "quests/TaskNode.h"

void QwestNode::describe(vg::TypeBuilder<QwestNode>& b) {
  b.field("QwestTitle", &QwestNode::QwestTitle)
      .field("Rewards", &QwestNode::Rewards)
      .field("ShowQwestCompletePanel", &QwestNode::ShowQwestCompletePanel)
      .field("TimerValue", &QwestNode::TimerValue)
      .field("RepeatableQuest", &QwestNode::RepeatableQuest)
      .field("StartDialog", &QwestNode::StartDialog)
      .field("EndDialog", &QwestNode::EndDialog)
      .field("StartPosition", &QwestNode::StartPosition)
      .field("StartPointPath", &QwestNode::StartPointPath)
      .field("AdditionalPointRadius", &QwestNode::AdditionalPointRadius)
      .field("IsDebug", &QwestNode::IsDebug);
}
VG_REGISTER(QwestNode, "QwestNode")

std::unique_ptr<Qwest> QwestNode::ToPo() {
  using LayoutError = TaskNode::LayoutError;
  if (TimerValue < 0.0f) throw LayoutError("TimerValue is negative");
  if (AdditionalPointRadius < 0.0f) throw LayoutError("AdditionalPointRadius is negative");
  auto q = std::make_unique<Qwest>();
  std::vector<TaskNode*> nodes;
  std::vector<BaseTask*> tasks;
  for (vg::Transform* child : transform().children()) {
    TaskNode* node = child->object().getComponent<TaskNode>();
    // Follow-up quest nodes are children too; QwestMaker walks those.
    if (!node) continue;
    BaseTask& task = q->AddTask(node->ToPo());
    // Links neighbours both ways: for A, B, C, B gets PrevTask A and NextTask C, while A's
    // PrevTask and C's NextTask are not set here.
    if (!tasks.empty()) {
      tasks.back()->NextTask = &task;
      task.PrevTask = tasks.back();
    }
    nodes.push_back(node);
    tasks.push_back(&task);
  }
  if (tasks.empty()) throw LayoutError("no tasks");
  // Needs every task to exist, as a link may point to a later one; nodes[i] and tasks[i] belong
  // together.
  for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->ProceedTaskLinks(*tasks[i], tasks, nodes);
  q->QwestTitle = QwestTitle;
  q->Rewards = Rewards;
  q->ShowQwestCompletePanel = ShowQwestCompletePanel;
  q->TimerValue = TimerValue;
  q->RepeatableQuest = RepeatableQuest;
  q->StartDialog = StartDialog;
  q->EndDialog = EndDialog;
  vg::SceneObject* at = StartPosition.get();
  // A path overrides StartPosition, and one that finds nothing is an error, not a fallback.
  if (!StartPointPath.empty()) {
    at = vg::engine().find(StartPointPath);
    if (!at) throw LayoutError("no start point \"" + StartPointPath + "\" in the scene");
  }
  q->StartPosition = at ? at->transform().position() : transform().position();
  q->AdditionalStartPointRadius = AdditionalPointRadius;
  return q;
}
