#pragma once
// A trigger inside a building: the hero who gets stuck in it is put back on
// the ground nearby, found by a random walk of downward rays.
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

class DontGoTrowBuilding : public vg::Component {
  VG_TYPE(DontGoTrowBuilding)
 public:
  static constexpr int MaxAttempts = 131;
  static constexpr int MinStep = 5;  // whole metres
  static constexpr int MaxStep = 9;
  static constexpr float RayHeight = 10.0f;
  static constexpr float PlaceHeight = 1.0f;
  static constexpr int GroundLayer = 8;  // "Terrain" in the scene set-up

  void onTriggerEnter(vg::Collider& other) override;

  // Where the walk from start ends: 1 m above the last ground hit, or start
  // itself when no ray hit anything.
  static vg::Vec3 FindExit(const vg::Vec3& start);
};
