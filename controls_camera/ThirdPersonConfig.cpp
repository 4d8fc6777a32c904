/*
 * Builds the default camera parameters for each hero state by copying one base set and changing a
 * few values, then hands the named sets to ApplyDefaults.
 */
#include "controls_camera/ThirdPersonConfig.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Config {

void ThirdPersonConfig::describe(vg::TypeBuilder<ThirdPersonConfig>& b) {
  b.inherit<Config>();
}
VG_REGISTER(ThirdPersonConfig, "Game.Character.Config.ThirdPersonConfig")

void ThirdPersonConfig::LoadDefault() {
  ParamSet def;
  // Each Range lists the value, then its low and high bound: FOV is 80 within 40 to 100. Spring 0
  // with a zero DeadZone makes the camera mode take the filtered hero position directly.
  def.Range("FOV", 80, 40, 100)
      .Range("Distance", 4, 3, 10)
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
      .Bool("Orthographic", false);
  // The camera does not turn after a sideways-moving hero while aiming, climbing or flying.
  ParamSet noFollow = def;
  noFollow.Range("FollowCoef", 0, 0, 10);
  ParamSet nearWalls = noFollow;
  // Pitch is held to 50 degrees either way instead of 80; being copied from noFollow, this set
  // keeps FollowCoef at 0 as well.
  nearWalls.Range("RotationYMax", 50, 0, 80).Range("RotationYMin", -50, -80, 0);
  ApplyDefaults({{"Default", def},
                 {"Crouch", def},
                 {"Aim", noFollow},
                 {"Sprint", def},
                 {"Ragdoll", def},
                 {"MeleeAim", noFollow},
                 {"WallClimb", noFollow},
                 {"BigFoot", noFollow},
                 {"MechSpider", noFollow},
                 {"SuperFly", noFollow},
                 {"SuperFlySprint", noFollow},
                 {"SuperFlyNearWalls", nearWalls}});
}

}  // namespace Game::Character::Config
