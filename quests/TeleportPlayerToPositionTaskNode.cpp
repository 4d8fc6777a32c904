/*
 * Builds a teleport task from the place stored in the node. When loading is switched on,
 * UpdatePostions first overwrites that stored place with the target's position and rotation; it is
 * also registered as a method, so it can be called apart from a build.
 */
#include "quests/TeleportPlayerToPositionTaskNode.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "quests/TeleportPlayerToPositionTask.h"

void TeleportPlayerToPositionTaskNode::describe(
    vg::TypeBuilder<TeleportPlayerToPositionTaskNode>& b) {
  b.inherit<TaskNode>();
  b.field("m_LoadPositionFromTargetTransform",
          &TeleportPlayerToPositionTaskNode::m_LoadPositionFromTargetTransform)
      .field("m_TargetPoint", &TeleportPlayerToPositionTaskNode::m_TargetPoint)
      .field("m_TargetPositon", &TeleportPlayerToPositionTaskNode::m_TargetPositon)
      .field("m_TargetRotation", &TeleportPlayerToPositionTaskNode::m_TargetRotation)
      .field("UpdatePosition", &TeleportPlayerToPositionTaskNode::UpdatePosition);
  b.method("UpdatePostions", &TeleportPlayerToPositionTaskNode::UpdatePostions);
}
VG_REGISTER(TeleportPlayerToPositionTaskNode, "TeleportPlayerToPositionTaskNode")

void TeleportPlayerToPositionTaskNode::UpdatePostions() {
  if (!m_LoadPositionFromTargetTransform) return;
  // Without a target the stored place stays as it was.
  if (vg::SceneObject* t = m_TargetPoint.get()) {
    m_TargetPositon = t->transform().position();
    m_TargetRotation = t->transform().rotation();
  }
}

std::unique_ptr<BaseTask> TeleportPlayerToPositionTaskNode::ToPo() {
  // UpdatePostions passes over a missing target without a word, so it is caught here, before an
  // old stored place could be used.
  if (m_LoadPositionFromTargetTransform && !m_TargetPoint)
    Fail("no m_TargetPoint to load the place from");
  // Must run before the values are copied below, or the task would get the earlier place.
  UpdatePostions();
  auto task = std::make_unique<TeleportPlayerToPositionTask>();
  ToPoBase(*task);
  task->targetPosition = m_TargetPositon;
  task->targetRotarion = m_TargetRotation;
  return task;
}
