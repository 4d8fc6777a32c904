#pragma once
// Parameters of the flying camera ("Default", "Glide").
// Built-in values; "Config/FlyConfig" may override them.
#include "controls_camera/Config.h"

namespace Game::Character::Config {

class FlyConfig : public Config {
  VG_TYPE(FlyConfig)
 public:
  void LoadDefault() override;
};

}  // namespace Game::Character::Config
