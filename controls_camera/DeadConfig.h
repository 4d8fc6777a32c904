#pragma once
// Parameters of the camera circling the dead hero.
// Built-in values; "Config/DeadConfig" may override them.
#include "controls_camera/Config.h"

namespace Game::Character::Config {

class DeadConfig : public Config {
  VG_TYPE(DeadConfig)
 public:
  void LoadDefault() override;
};

}  // namespace Game::Character::Config
