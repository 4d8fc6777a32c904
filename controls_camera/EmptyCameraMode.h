#pragma once
// Only looks at the target once, when it starts.
#include "controls_camera/CameraMode.h"

namespace Game::Character::Modes {

class EmptyCameraMode : public CameraMode {
  VG_TYPE(EmptyCameraMode)
 public:
  Game::Character::Modes::Type Type() const override { return Modes::Type::None; }
  void Init() override;
};

}  // namespace Game::Character::Modes
