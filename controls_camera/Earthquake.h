#pragma once
// The ground trembling: a smooth noise turn of the camera.
#include "controls_camera/CameraEffect.h"

namespace Game::Character::CameraEffects {

class Earthquake : public CameraEffect {
  VG_TYPE(Earthquake)
 public:
  float Size = 1.0f;  // degrees
  float Speed = 10.0f;

  void OnUpdate() override;
};

}  // namespace Game::Character::CameraEffects
