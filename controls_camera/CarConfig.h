#pragma once
// Parameters of the vehicle camera: one set per vehicle kind.
// Built-in values; "Config/CarConfig" may override them.
#include "controls_camera/Config.h"

namespace Game::Character::Config {

class CarConfig : public Config {
  VG_TYPE(CarConfig)
 public:
  void LoadDefault() override;
};

}  // namespace Game::Character::Config
