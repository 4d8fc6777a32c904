/*
 * Eases the view camera toward a helper object that marks the viewpoint. Init and SetCameraTarget
 * both place the helper, and GameUpdate only chases it, so the helper follows the target's parent
 * but not later moves of the target itself.
 */
#include "controls_camera/ShopCameraMode.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"

namespace Game::Character::Modes {

void ShopCameraMode::describe(vg::TypeBuilder<ShopCameraMode>& b) {
  b.inherit<CameraMode>();
  b.field("CameraSpeed", &ShopCameraMode::CameraSpeed);
}
VG_REGISTER(ShopCameraMode, "Game.Character.Modes.ShopCameraMode")

void ShopCameraMode::Init() {
  CameraMode::Init();
  PositionFinderInit();
}

void ShopCameraMode::SetCameraTarget(vg::SceneObject* target) {
  CameraMode::SetCameraTarget(target);
  PositionFinderInit();
}

void ShopCameraMode::PositionFinderInit() {
  if (!Target) return;
  // Created once and reused for later targets.
  if (!positionFinder) positionFinder = object().scene()->createObject("Position Finder");
  vg::Transform& finder = positionFinder->transform();
  const vg::Transform& target = Target->transform();
  finder.setParent(target.parent(), false);
  finder.setLocalRotation(target.localRotation());
  // x is -2 in the parent's space, whatever the target's own x; only y and z come from the target.
  finder.setLocalPosition({-2.0f, target.localPosition().y, target.localPosition().z});
  // Needs the final position, so it comes last.
  finder.lookAt(target);
}

void ShopCameraMode::GameUpdate() {
  if (!positionFinder || !ViewCamera) return;
  vg::Transform& t = ViewCamera->transform();
  const vg::Transform& finder = positionFinder->transform();
  // At 0.01, a 10 m gap shrinks by 0.1 m, then by 0.099 m, and so on.
  t.setPosition(vg::lerp(t.position(), finder.position(), CameraSpeed));
  t.setRotation(vg::Quat::slerp(t.rotation(), finder.rotation(), CameraSpeed));
}

}  // namespace Game::Character::Modes
