#pragma once
// The dip of a hard landing: a spring pushed down for a few frames, the dip
// bounded by the impact speed (2 m from 10 m/s on).
#include "controls_camera/CameraEffect.h"
#include "controls_camera/Spring.h"

namespace Game::Character::CameraEffects {

class Fall : public CameraEffect {
  VG_TYPE(Fall)
 public:
  float Mass = 0.0f;  // must be above 0
  float Distance = 0.0f;
  float Strength = 0.0f;
  float Damping = 0.0f;
  float Force = 0.0f;  // added to the spring's velocity in each of the first ForceFrames frames
  int ForceFrames = 0;
  float ImpactVelocity = 0.0f;  // m/s, set before Play

  void Init() override;
  void OnPlay() override;
  void OnUpdate() override;

 private:
  Spring spring;
  int forceFrames = 0;
};

}  // namespace Game::Character::CameraEffects
