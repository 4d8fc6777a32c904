/*
 * Supplies the first-person camera with two parameter sets, "Default" and "Crouch", registered
 * together through ApplyDefaults.
 */
#include "controls_camera/FPSConfig.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Config {

void FPSConfig::describe(vg::TypeBuilder<FPSConfig>& b) {
  b.inherit<Config>();
}
VG_REGISTER(FPSConfig, "Game.Character.Config.FPSConfig")

void FPSConfig::LoadDefault() {
  ParamSet def;
  def.Range("FOV", 60, 20, 100)
      .Range("RotationSpeedX", 8, 0, 10)
      .Range("RotationSpeedY", 5, 0, 10)
      .Range("RotationYMax", 80, 0, 80)
      .Range("RotationYMin", -80, -80, 0)
      .Vector3("TargetOffset", {0, 0, 0})
      .Bool("Orthographic", false)
      .Bool("HideTarget", true);
  // Copied once def is complete, so crouching shares its speeds, limits and offset and differs
  // only in leaving the body visible.
  ParamSet crouch = def;
  crouch.Bool("HideTarget", false);
  ApplyDefaults({{"Default", def}, {"Crouch", crouch}});
}

}  // namespace Game::Character::Config
