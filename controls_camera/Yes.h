#pragma once
// A nod: a sine turn about the pitch axis while the position is held.
#include "controls_camera/CameraEffect.h"

namespace Game::Character::CameraEffects {

class Yes : public CameraEffect {
  VG_TYPE(Yes)
 public:
  float Angle = 1.0f;  // degrees
  float Speed = 10.0f;  // radians of the sine per second

  void OnPlay() override;
  void OnUpdate() override;

 private:
  vg::Vec3 heldPosition = vg::Vec3::zero();
  float lastAngle = 0.0f;
};

}  // namespace Game::Character::CameraEffects
