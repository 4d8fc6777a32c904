#pragma once
// The third-person camera for large player models: the same behaviour, but
// the view collision runs every physics step and the follow smoothing ignores
// the time scale. Reads ThirdPersonConfigBIG.
#include "controls_camera/ThirdPersonCameraMode.h"

namespace Game::Character::Modes {

class ThirdPersonCameraModeBIG : public ThirdPersonCameraMode {
  VG_TYPE(ThirdPersonCameraModeBIG)
 public:
  Game::Character::Modes::Type Type() const override { return Modes::Type::ThirdPersonBig; }

 protected:
  bool CollideInFixedStep() const override { return true; }
  bool ScaleSpringByTime() const override { return false; }
};

}  // namespace Game::Character::Modes
