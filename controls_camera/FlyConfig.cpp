/*
 * Builds one parameter set for the flying camera and applies it under two names, so "Default" and
 * "Glide" start out identical.
 */
#include "controls_camera/FlyConfig.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Config {

void FlyConfig::describe(vg::TypeBuilder<FlyConfig>& b) {
  b.inherit<Config>();
}
VG_REGISTER(FlyConfig, "Game.Character.Config.FlyConfig")

void FlyConfig::LoadDefault() {
  ParamSet def;
  // Range takes the value, then its minimum and maximum: FOV starts at 60 and spans 20 to 100.
  // Spring 0 makes FlyCameraMode take the unfiltered target each frame, provided no dead zone is
  // set.
  def.Range("FOV", 60, 20, 100)
      .Range("Distance", 2, 0, 10)
      .Range("RotationSpeedX", 8, 0, 10)
      .Range("RotationSpeedY", 5, 0, 10)
      .Range("RotationYMax", 80, 0, 80)
      .Range("RotationYMin", -80, -80, 0)
      .Vector3("TargetOffset", {0, 0, 0})
      .Range("FollowCoef", 1, 0, 10)
      .Range("Spring", 0, 0, 1)
      .Range("AutoYRotation", 0, 0, 1)
      .Vector2("DeadZone", {0, 0})
      .Range("WhenRotateSpeed", 20, 0, 300)
      .Range("SpeedRollback", 0.03f, 0.001f, 1)
      .Range("AutoResetTimeout", 1, 0, 360)
      .Range("AutoTurnMinSpeed", 5, 0.1f, 720)
      .Range("AutoTurnMaxSpeed", 180, 1, 720)
      .Range("AutoTurnAcceleration", 1.1f, 1, 10)
      .Bool("AutoReset", true)
      .Bool("Orthographic", false);
  // Both entries copy def, so a parameter shared by the two sets must be added before this call.
  ApplyDefaults({{"Default", def}, {"Glide", def}});
}

}  // namespace Game::Character::Config
