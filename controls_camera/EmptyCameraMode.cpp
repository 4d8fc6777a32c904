/*
 * Turns the view camera toward cameraTarget once during Init and adds no per-frame step of its own
 * to the base mode.
 */
#include "controls_camera/EmptyCameraMode.h"

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

namespace Game::Character::Modes {

void EmptyCameraMode::describe(vg::TypeBuilder<EmptyCameraMode>& b) { b.inherit<CameraMode>(); }
VG_REGISTER(EmptyCameraMode, "Game.Character.Modes.EmptyCameraMode")

void EmptyCameraMode::Init() {
  CameraMode::Init();
  if (ViewCamera) ViewCamera->transform().lookAt(cameraTarget);
}

}  // namespace Game::Character::Modes
