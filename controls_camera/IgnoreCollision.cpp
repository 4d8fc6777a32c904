/*
 * Tells whether the component applies to the camera mode active at the time of the call, by
 * searching its type in the reflected list.
 */
#include "controls_camera/IgnoreCollision.h"

#include <algorithm>

#include "controls_camera/CameraManager.h"
#include "engine/core/Reflect.h"

namespace Game::Character::CollisionSystem {

void IgnoreCollision::describe(vg::TypeBuilder<IgnoreCollision>& b) {
  b.field("NeededCameraMods", &IgnoreCollision::NeededCameraMods);
}
VG_REGISTER(IgnoreCollision, "Game.Character.CollisionSystem.IgnoreCollision")

bool IgnoreCollision::IsWorkingForCurrentCamera() const {
  // Tested before the manager lookup, so an empty list applies even without a current mode,
  // whereas a filled one needs a mode to match.
  if (NeededCameraMods.empty()) return true;
  const CameraManager* manager = CameraManager::Instance();
  const Modes::CameraMode* mode = manager ? manager->GetCurrentCameraMode() : nullptr;
  return mode && std::find(NeededCameraMods.begin(), NeededCameraMods.end(), mode->Type()) != NeededCameraMods.end();
}

}  // namespace Game::Character::CollisionSystem
