/*
 * Registers the large-model camera mode; its behaviour comes from ThirdPersonCameraMode through
 * the overrides in the header.
 */
#include "controls_camera/ThirdPersonCameraModeBIG.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Modes {

void ThirdPersonCameraModeBIG::describe(vg::TypeBuilder<ThirdPersonCameraModeBIG>& b) {
  b.inherit<ThirdPersonCameraMode>();
}
VG_REGISTER(ThirdPersonCameraModeBIG, "Game.Character.Modes.ThirdPersonCameraModeBIG")

}  // namespace Game::Character::Modes
