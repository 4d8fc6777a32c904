#pragma once
// Walk to a point: a pooled QwestPoint stands there until the hero enters it.
#include "engine/math/Vec3.h"
#include "quests/BaseTask.h"

class QwestPoint;

class ReachPointTask : public BaseTask {
 public:
  vg::Vec3 PointPosition;
  float AdditionalPointRadius = 0.0f;
  vg::Ref<QwestPoint> point;

  void TaskStart() override;
  void PointReachedEvent(vg::Vec3 position, BaseTask* task) override;
  void Finished() override;
  const char* KindName() const override { return "ReachPointTask"; }
};
