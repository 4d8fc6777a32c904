#pragma once
// Parameters of the third-person camera on foot: one set per hero state.
// Built-in values; "Config/ThirdPersonConfig" may override them.
#include "controls_camera/Config.h"

namespace Game::Character::Config {

class ThirdPersonConfig : public Config {
  VG_TYPE(ThirdPersonConfig)
 public:
  void LoadDefault() override;
};

}  // namespace Game::Character::Config
