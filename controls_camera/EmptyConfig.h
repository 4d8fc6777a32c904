#pragma once
// The empty camera mode's only parameter, "Orthographic".
// Built-in values; "Config/EmptyConfig" may override them.
#include "controls_camera/Config.h"

namespace Game::Character::Config {

class EmptyConfig : public Config {
  VG_TYPE(EmptyConfig)
 public:
  void LoadDefault() override;
};

}  // namespace Game::Character::Config
