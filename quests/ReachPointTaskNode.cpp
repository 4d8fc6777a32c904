/*
 * Builds a reach task from the layout fields. The place is read once, when the task is built, so
 * moving the scene object afterwards does not move the point.
 */
#include "quests/ReachPointTaskNode.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "quests/ReachPointTask.h"

void ReachPointTaskNode::describe(vg::TypeBuilder<ReachPointTaskNode>& b) {
  b.inherit<TaskNode>();
  b.field("PointPosition", &ReachPointTaskNode::PointPosition)
      .field("PointPath", &ReachPointTaskNode::PointPath)
      .field("AdditionalPointRadius", &ReachPointTaskNode::AdditionalPointRadius);
}
VG_REGISTER(ReachPointTaskNode, "ReachPointTaskNode")

std::unique_ptr<BaseTask> ReachPointTaskNode::ToPo() {
  auto task = std::make_unique<ReachPointTask>();
  ToPoBase(*task);
  if (AdditionalPointRadius < 0.0f) Fail("AdditionalPointRadius is negative");
  vg::SceneObject* at = PointPosition.get();
  if (!PointPath.empty()) {
    // A path that finds nothing is an error even when PointPosition is set, so a mistyped path
    // does not quietly fall back to another place.
    at = vg::engine().find(PointPath);
    if (!at) Fail("no point \"" + PointPath + "\" in the scene");
  }
  task->PointPosition = at ? at->transform().position() : transform().position();
  task->AdditionalPointRadius = AdditionalPointRadius;
  return task;
}
