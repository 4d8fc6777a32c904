/*
 * Flies the view camera freely through the scene. PostUpdate turns rotX and rotY by the mouse,
 * moves the camera along its current axes, then writes the new facing, so a turn affects the
 * movement one frame later. RotateCamera first reads both angles back from the camera's forward
 * vector, which makes the camera itself the source of the direction.
 */
#include "controls_camera/DebugCameraMode.h"

#include "controls_camera/Config.h"
#include "controls_camera/CursorLocking.h"
#include "controls_camera/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Game::Character::Modes {

using Utils::Math;

void DebugCameraMode::describe(vg::TypeBuilder<DebugCameraMode>& b) { b.inherit<CameraMode>(); }
VG_REGISTER(DebugCameraMode, "Game.Character.Modes.DebugCameraMode")

void DebugCameraMode::Init() {
  CameraMode::Init();
  if (ViewCamera) ViewCamera->transform().lookAt(cameraTarget);
}

void DebugCameraMode::OnActivate() {
  CameraMode::OnActivate();
  if (!Target) return;
  cameraTarget = Target->transform().position();
  // A zero look adds nothing but loads rotX and rotY from the present facing, so the first
  // PostUpdate doesn't snap the view to old angles.
  RotateCamera(vg::Vec2{});
}

void DebugCameraMode::RotateCamera(vg::Vec2 look) {
  if (!ViewCamera || !config) return;
  Math::ToSpherical(ViewCamera->transform().forward(), rotX, rotY);
  // With RotationSpeedX at 8, a mouse reading of 1 adds 0.08 to rotX.
  rotX += look.x * config->GetFloat("RotationSpeedX") * 0.01f;
  rotY += look.y * config->GetFloat("RotationSpeedY") * 0.01f;
}

void DebugCameraMode::PostUpdate() {
  if (!config || !ViewCamera) return;
  const vg::Input& input = vg::Input::current();
  ViewCamera->fieldOfView = config->GetFloat("FOV");
  if (Utils::CursorLocking::IsLocked) RotateCamera({input.getAxis("Mouse X"), input.getAxis("Mouse Y")});
  vg::Transform& t = ViewCamera->transform();
  vg::Vec3 move;
  if (input.getKey(vg::Key::W)) move += t.forward();
  if (input.getKey(vg::Key::S)) move -= t.forward();
  if (input.getKey(vg::Key::A)) move -= t.right();
  if (input.getKey(vg::Key::D)) move += t.right();
  // Normalizing keeps W and D together as fast as W alone, and deltaTime makes the speed
  // independent of the frame rate.
  t.setPosition(t.position() + move.normalized() * config->GetFloat("MoveSpeed") * vg::Time::deltaTime() * 10.0f);
  vg::Vec3 forward;
  // Runs even while the cursor is free: the facing then stays at the last angles.
  Math::ToCartesian(rotX, rotY, forward);
  t.setForward(forward);
}

}  // namespace Game::Character::Modes
