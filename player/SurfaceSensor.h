#pragma once
// A water sensor that also looks down: one ray per frame finds the ground and
// the water surface below the body.
#include <array>

#include "engine/math/Vec3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "player/WaterSensor.h"

class SurfaceSensor : public WaterSensor {
  VG_TYPE(SurfaceSensor)
 public:
  bool PSS_DebugLog = false;
  uint32_t SurfaceLayerMask = vg::Physics::kDefaultRaycastLayers;
  vg::Vec3 TransformPositionOffset = vg::Vec3::zero();  // world offset of the ray start
  float CheckingRayLenght = 3.0f;                       // metres

  static constexpr int kMaxHits = 10;

  void awake() override;
  void update() override;

  void CheckSurface() override;
  // Refills the hit list from one downward ray; no allocation per frame.
  void CalculateSurfaceRaycastHits();

  bool AboveGround() const { return currSurfaceStatePack.AboveGround; }
  void SetAboveGround(bool value) { currSurfaceStatePack.AboveGround = value; }
  const SurfaceStatePack& CurrSurfaceStatePack() const { return currSurfaceStatePack; }
  float CurrGroundSurfaceHeight() const { return groundHeight; }

 protected:
  // What a hit says, kept apart from the colliders: one may be gone by the next step.
  struct SurfaceHit {
    float y = 0.0f;
    bool water = false;
  };
  std::array<vg::RaycastHit, kMaxHits> hitBuffer_{};
  std::array<SurfaceHit, kMaxHits> hits_{};
  int hitCount_ = 0;
  float groundHeight = defaultSurfaceHeight;
};
