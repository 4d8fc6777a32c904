#pragma once
// Parameters of the third-person camera for large player models.
// Built-in values; "Config/ThirdPersonConfigBIG" may override them.
#include "controls_camera/Config.h"

namespace Game::Character::Config {

class ThirdPersonConfigBIG : public Config {
  VG_TYPE(ThirdPersonConfigBIG)
 public:
  void LoadDefault() override;
};

}  // namespace Game::Character::Config
