#pragma once
// Tuning of the camera's view collision, with one set per hero form
// ("Default", "Transformer"). Built-in values; "Config/CollisionConfig" may
// override them.
#include "controls_camera/Config.h"

namespace Game::Character::Config {

class CollisionConfig : public Config {
  VG_TYPE(CollisionConfig)
 public:
  void LoadDefault() override;
};

}  // namespace Game::Character::Config
