#pragma once
// A head-shake: turns about the local yaw axis.
#include "controls_camera/HeadTurnEffect.h"

namespace Game::Character::CameraEffects {

class No : public HeadTurnEffect {
  VG_TYPE(No)

 protected:
  void Turn(vg::Transform& t, float delta) override;
};

}  // namespace Game::Character::CameraEffects
