/*
 * Builds the large-model defaults the same way, from one base set and altered copies under the
 * state names ThirdPersonConfig uses. The base has a narrower view, a shorter distance and no
 * target offset.
 */
#include "controls_camera/ThirdPersonConfigBIG.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Config {

void ThirdPersonConfigBIG::describe(vg::TypeBuilder<ThirdPersonConfigBIG>& b) {
  b.inherit<Config>();
}
VG_REGISTER(ThirdPersonConfigBIG, "Game.Character.Config.ThirdPersonConfigBIG")

void ThirdPersonConfigBIG::LoadDefault() {
  ParamSet def;
  // Distance may go down to 0 and FOV down to 20 here, against 3 and 40 in ThirdPersonConfig.
  def.Range("FOV", 60, 20, 100)
      .Range("Distance", 2, 0, 10)
      .Range("RotationSpeedX", 8, 0, 10)
      .Range("RotationSpeedY", 5, 0, 10)
      .Range("RotationYMax", 80, 0, 80)
      .Range("RotationYMin", -80, -80, 0)
      .Vector3("TargetOffset", {0, 0, 0})
      .Range("FollowCoef", 1, 0, 10)
      .Range("Spring", 0, 0, 1)
      .Range("DefaultYRotation", 0, -80, 80)
      .Range("AutoYRotation", 0, 0, 1)
      .Vector2("DeadZone", {0, 0})
      .Bool("Orthographic", false);
  // Copied after def is complete, so each variant inherits every base value it does not set again.
  ParamSet noFollow = def;
  noFollow.Range("FollowCoef", 0, 0, 10);
  ParamSet aim = noFollow;
  // Aim and MeleeAim narrow the view from 60 to 40, which magnifies the picture; the other states
  // keep 60.
  aim.Range("FOV", 40, 20, 100);
  ParamSet nearWalls = noFollow;
  nearWalls.Range("RotationYMax", 50, 0, 80).Range("RotationYMin", -50, -80, 0);
  ApplyDefaults({{"Default", def},
                 {"Crouch", def},
                 {"Aim", aim},
                 {"Sprint", def},
                 {"Ragdoll", def},
                 {"MeleeAim", aim},
                 {"WallClimb", noFollow},
                 {"BigFoot", noFollow},
                 {"MechSpider", noFollow},
                 {"SuperFly", noFollow},
                 {"SuperFlySprint", noFollow},
                 {"SuperFlyNearWalls", nearWalls}});
}

}  // namespace Game::Character::Config
