/*
 * Supplies the free debug camera with a single "Default" parameter set.
 */
#include "controls_camera/DebugConfig.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Config {

void DebugConfig::describe(vg::TypeBuilder<DebugConfig>& b) {
  b.inherit<Config>();
}
VG_REGISTER(DebugConfig, "Game.Character.Config.DebugConfig")

void DebugConfig::LoadDefault() {
  ParamSet def;
  // DebugCameraMode scales these on use: rotation speeds by 0.01, MoveSpeed by 10, so 0.5 moves
  // the camera 5 units a second.
  def.Range("FOV", 60, 20, 100)
      .Bool("Orthographic", false)
      .Range("RotationSpeedX", 8, 0, 10)
      .Range("RotationSpeedY", 5, 0, 10)
      .Range("MoveSpeed", 0.5f, 0, 1);
  ApplyDefaults({{"Default", def}});
}

}  // namespace Game::Character::Config
