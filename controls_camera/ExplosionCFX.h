#pragma once
// A blast: a spring push along the camera-to-blast direction plus a noise turn.
#include "controls_camera/CameraEffect.h"
#include "controls_camera/Spring.h"

namespace Game::Character::CameraEffects {

class ExplosionCFX : public CameraEffect {
  VG_TYPE(ExplosionCFX)
 public:
  float Mass = 0.0f;  // must be above 0
  float Distance = 0.0f;
  float Strength = 0.0f;
  float Damping = 0.0f;
  float Size = 1.0f;   // noise amplitude, degrees
  float Speed = 10.0f;
  vg::Vec3 position = vg::Vec3::zero();  // world position of the blast, set before Play

  void OnPlay() override;
  void OnUpdate() override;

 private:
  Spring spring;
  vg::Vec3 direction = vg::Vec3::zero();
};

}  // namespace Game::Character::CameraEffects
