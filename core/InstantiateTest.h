/*
 * A performance test driven by the physics step: Init prepares a run, fixedUpdate makes attempts
 * until the planned number is used up, and EndTesting closes it.
 */
#pragma once
// Loads the device by creating InstantiateObjectsCount objects from the
// templates over DetectingTime, keeping at most MaxObjectOnScene alive.
#include <deque>
#include <vector>

#include "core/PerformanceTest.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"

class InstantiateTest : public PerformanceTest {
  VG_TYPE(InstantiateTest)
 public:
  std::vector<vg::TemplateRef> InstantiateObjects;
  std::vector<vg::Ref<vg::SceneObject>> InstantiatePoints;
  float MaxObjectOnScene = 20.0f;
  float InstantiateObjectsCount = 100.0f;

  // Taken off Result for each failed attempt.
  static constexpr float FailurePenalty = 10.0f;

  void fixedUpdate() override;

  void Init() override;
  void EndTesting() override;

  // Attempts so far, failed ones included.
  int MadeCount() const { return count; }
  // Counts queue entries, so an object destroyed elsewhere is included until its entry is dropped.
  int AliveCount() const { return static_cast<int>(ObjectsInScene.size()); }
  int PerRound() const { return perRound; }

 private:
  bool MakeOne();

  float timer = 0.0f;
  // Seconds per object, and also the wait before the first round.
  float interval = 0.0f;
  int perRound = 1;
  std::deque<vg::Ref<vg::SceneObject>> ObjectsInScene;
  float Counter = 0.0f;
  int count = 0;
  bool isInit = false;
};
