#pragma once
// A heavy step: a spring push straight up.
#include "controls_camera/CameraEffect.h"
#include "controls_camera/Spring.h"

namespace Game::Character::CameraEffects {

class Stomp : public CameraEffect {
  VG_TYPE(Stomp)
 public:
  float Mass = 0.0f;  // must be above 0
  float Distance = 0.0f;
  float Strength = 0.0f;
  float Damping = 0.0f;

  void OnPlay() override;
  void OnUpdate() override;

 private:
  Spring spring;
};

}  // namespace Game::Character::CameraEffects
