#pragma once
// Played looping while the hero sprints: a smooth noise turn of the camera.
#include "controls_camera/CameraEffect.h"

namespace Game::Character::CameraEffects {

class SprintShake : public CameraEffect {
  VG_TYPE(SprintShake)
 public:
  float Size = 1.0f;  // degrees
  float Speed = 10.0f;

  void OnUpdate() override;
};

}  // namespace Game::Character::CameraEffects
