#pragma once
// Shared body of the nod and the head-shake: a sine turn about one axis
// while the camera's position is held, handed back smoothly on fade-out.
#include "controls_camera/CameraEffect.h"

namespace Game::Character::CameraEffects {

class HeadTurnEffect : public CameraEffect {
  VG_TYPE(HeadTurnEffect)
 public:
  float Angle = 1.0f;   // degrees
  float Speed = 10.0f;  // radians of the sine per second

  void OnPlay() override;
  void OnUpdate() override;

 protected:
  // Turns the camera by delta degrees about the effect's axis.
  virtual void Turn(vg::Transform& camera, float delta) = 0;

 private:
  vg::Vec3 heldPosition = vg::Vec3::zero();
  float lastAngle = 0.0f;
};

}  // namespace Game::Character::CameraEffects
