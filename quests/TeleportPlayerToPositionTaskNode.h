#pragma once
// Builds a TeleportPlayerToPositionTask: the place of m_TargetPoint when
// m_LoadPositionFromTargetTransform is set, else the stored values.
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "quests/TaskNode.h"

class TeleportPlayerToPositionTaskNode : public TaskNode {
  VG_TYPE(TeleportPlayerToPositionTaskNode)
 public:
  bool m_LoadPositionFromTargetTransform = false;
  vg::Ref<vg::SceneObject> m_TargetPoint;
  vg::Vec3 m_TargetPositon;
  vg::Quat m_TargetRotation = vg::Quat::identity();
  bool UpdatePosition = false;

  std::unique_ptr<BaseTask> ToPo() override;
  void UpdatePostions();
};
