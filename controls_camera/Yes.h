#pragma once
// A nod: turns about the world pitch axis.
#include "controls_camera/HeadTurnEffect.h"

namespace Game::Character::CameraEffects {

class Yes : public HeadTurnEffect {
  VG_TYPE(Yes)

 protected:
  void Turn(vg::Transform& t, float delta) override;
};

}  // namespace Game::Character::CameraEffects
