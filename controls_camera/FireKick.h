#pragma once
// A recoil kick: the view tips up by KickAngle over KickTime and eases back
// over the rest of Length.
#include "controls_camera/CameraEffect.h"

namespace Game::Character::CameraEffects {

class FireKick : public CameraEffect {
  VG_TYPE(FireKick)
 public:
  float KickTime = 0.0f;   // seconds, clamped into [0, Length] at play
  float KickAngle = 0.0f;  // degrees upward

  void OnPlay() override;
  void OnUpdate() override;

  // The upward tip at time t since play.
  float KickAt(float t) const;

 private:
  float lastAngle = 0.0f;
};

}  // namespace Game::Character::CameraEffects
