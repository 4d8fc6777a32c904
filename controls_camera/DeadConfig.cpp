/*
 * Supplies one parameter set, "Default", for the camera that circles a dead hero and passes it to
 * ApplyDefaults.
 */
#include "controls_camera/DeadConfig.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Config {

void DeadConfig::describe(vg::TypeBuilder<DeadConfig>& b) {
  b.inherit<Config>();
}
VG_REGISTER(DeadConfig, "Game.Character.Config.DeadConfig")

void DeadConfig::LoadDefault() {
  ParamSet def;
  // Each Range takes the starting value, then its bounds: FOV starts at 60 within 20 to 100.
  def.Range("FOV", 60, 20, 100)
      .Range("Distance", 2, 0, 10)
      .Range("RotationSpeed", 0.5f, -10, 10)
      .Range("Angle", 50, 0, 80)
      .Vector3("TargetOffset", {0, 0, 0})
      .Bool("Collision", true)
      .Bool("Orthographic", false);
  ApplyDefaults({{"Default", def}});
}

}  // namespace Game::Character::Config
