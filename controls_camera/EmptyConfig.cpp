/*
 * Supplies a single "Default" set holding just the Orthographic flag, switched off.
 */
#include "controls_camera/EmptyConfig.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Config {

void EmptyConfig::describe(vg::TypeBuilder<EmptyConfig>& b) {
  b.inherit<Config>();
}
VG_REGISTER(EmptyConfig, "Game.Character.Config.EmptyConfig")

void EmptyConfig::LoadDefault() {
  ParamSet def;
  def.Bool("Orthographic", false);
  ApplyDefaults({{"Default", def}});
}

}  // namespace Game::Character::Config
