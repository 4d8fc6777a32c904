/*
 * Looks up the active camera mode's configuration anew on each call, so a running tween follows a
 * mode switch.
 */
#include "controls_camera/ITween.h"

#include "controls_camera/CameraManager.h"

namespace Game::Character::Events {

Config::Config* ITween::CurrentConfig() {
  CameraManager* manager = CameraManager::Instance();
  Modes::CameraMode* mode = manager ? manager->GetCurrentCameraMode() : nullptr;
  return mode ? mode->Configuration() : nullptr;
}

}  // namespace Game::Character::Events
