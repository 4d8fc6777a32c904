#pragma once
// Parameters of the free debug camera.
// Built-in values; "Config/DebugConfig" may override them.
#include "controls_camera/Config.h"

namespace Game::Character::Config {

class DebugConfig : public Config {
  VG_TYPE(DebugConfig)
 public:
  void LoadDefault() override;
};

}  // namespace Game::Character::Config
