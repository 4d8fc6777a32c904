#pragma once
// Parameters of the first-person camera ("Default", "Crouch").
// Built-in values; "Config/FPSConfig" may override them.
#include "controls_camera/Config.h"

namespace Game::Character::Config {

class FPSConfig : public Config {
  VG_TYPE(FPSConfig)
 public:
  void LoadDefault() override;
};

}  // namespace Game::Character::Config
