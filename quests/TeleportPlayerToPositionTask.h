#pragma once
// Puts the hero at a place; done once the move succeeded, else it stays current.
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "quests/BaseTask.h"

class TeleportPlayerToPositionTask : public BaseTask {
 public:
  vg::Vec3 targetPosition;
  vg::Quat targetRotarion = vg::Quat::identity();

  void TaskStart() override;
  const char* KindName() const override { return "TeleportPlayerToPositionTask"; }
};
