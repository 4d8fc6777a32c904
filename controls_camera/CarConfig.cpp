/*
 * Builds the four vehicle sets by copying one from another, so they share every value except the
 * helicopter's target offset.
 */
#include "controls_camera/CarConfig.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Config {

void CarConfig::describe(vg::TypeBuilder<CarConfig>& b) {
  b.inherit<Config>();
}
VG_REGISTER(CarConfig, "Game.Character.Config.CarConfig")

void CarConfig::LoadDefault() {
  ParamSet def;
  // Each range lists the value, then its bounds: Distance starts at 6 within 5 to 10.
  def.Range("FOV", 80, 50, 100)
      .Range("Distance", 6, 5, 10)
      .Range("RotationSpeedX", 8, 0, 10)
      .Range("RotationSpeedY", 5, 0, 10)
      .Range("RotationYMax", 80, 0, 80)
      .Range("RotationYMin", -80, -80, 0)
      .Vector3("TargetOffset", {0, 3, 0})
      .Range("FollowCoef", 1, 0, 10)
      .Range("Spring", 0, 0, 1)
      .Range("DefaultYRotation", 0, -80, 80)
      .Range("AutoYRotation", 0, 0, 1)
      .Vector2("DeadZone", {0, 0})
      .Range("WhenRotateSpeed", 20, 0, 300)
      .Range("SpeedRollback", 0.03f, 0.001f, 1)
      .Range("AutoResetTimeout", 1, 0, 5)
      .Range("AutoTurnMinSpeed", 5, 0.1f, 5)
      .Range("AutoTurnMaxSpeed", 180, 1, 5)
      .Range("AutoTurnAcceleration", 1.1f, 1, 10)
      .Bool("AutoReset", true)
      .Bool("Orthographic", false);
  // Only the edit bounds widen for the other vehicles.
  ParamSet wide = def;
  // The values 1, 5 and 180 are repeated from the default set and must be kept equal to it by
  // hand.
  wide.Range("AutoResetTimeout", 1, 0, 360)
      .Range("AutoTurnMinSpeed", 5, 0.1f, 720)
      .Range("AutoTurnMaxSpeed", 180, 1, 720);
  // Copied from wide, so it has the wider bounds too; its offset is zero instead of 3 up.
  ParamSet helicopter = wide;
  helicopter.Vector3("TargetOffset", {0, 0, 0});
  ApplyDefaults({{"Default", def}, {"Bike", wide}, {"Tank", wide}, {"Helicopter", helicopter}});
}

}  // namespace Game::Character::Config
