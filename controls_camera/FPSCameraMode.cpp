/*
 * Keeps the camera at the target's position plus an offset and turns it by the Rotate input. The
 * angles are read from the camera's forward vector, changed and clamped in RotateCamera, then
 * written back by UpdateDir. Activation starts a one-second hold during which the view copies the
 * target's own facing. Once the hold is over PostUpdate may hide the body, and OnDeactivate shows
 * it again.
 */
#include "controls_camera/FPSCameraMode.h"

#include <algorithm>

#include "controls_camera/Config.h"
#include "controls_camera/Debug.h"
#include "controls_camera/InputManager.h"
#include "controls_camera/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace Game::Character::Modes {

using Utils::Math;

void FPSCameraMode::describe(vg::TypeBuilder<FPSCameraMode>& b) { b.inherit<CameraMode>(); }
VG_REGISTER(FPSCameraMode, "Game.Character.Modes.FPSCameraMode")

vg::Vec3 FPSCameraMode::EyePosition() const {
  const vg::Vec3 base = Target ? Target->transform().position() : cameraTarget;
  // The offset is added in world axes and doesn't turn with the target: {0, 1.7, 0} on a target at
  // (3, 0, 0) gives (3, 1.7, 0).
  return config && config->IsVector3("TargetOffset") ? base + config->GetVector3("TargetOffset") : base;
}

void FPSCameraMode::Init() {
  CameraMode::Init();
  if (Target) cameraTarget = Target->transform().position();
  if (ViewCamera) ViewCamera->transform().setPosition(EyePosition());
  if (config && config->IsFloat("RotationSpeedY")) RotateCamera(vg::Vec2{});
}

// Target must not be null here; both callers check first. The forward vector has to be set before
// RotateCamera, which derives rotX and rotY from it.
void FPSCameraMode::PlaceAtEyes() {
  cameraTarget = Target->transform().position();
  if (ViewCamera) {
    ViewCamera->transform().setPosition(EyePosition());
    ViewCamera->transform().setForward(Target->transform().forward());
  }
  RotateCamera(vg::Vec2{});
}

void FPSCameraMode::SetCameraTarget(vg::SceneObject* target) {
  CameraMode::SetCameraTarget(target);
  if (target) PlaceAtEyes();
}

void FPSCameraMode::OnActivate() {
  CameraMode::OnActivate();
  if (!Target) return;
  PlaceAtEyes();
  targetHide = false;
  activateTimeout = 1.0f;
}

void FPSCameraMode::OnDeactivate() {
  CameraMode::OnDeactivate();
  // Done whatever targetHide says, and including inactive children, so no renderer stays hidden
  // for the next mode.
  if (Target) Utils::Debug::SetVisible(Target.get(), true, true);
  targetHide = false;
}

// The manager resets right after activating: that must not cut the 1 s hold short.
void FPSCameraMode::Reset() { activateTimeout = std::max(activateTimeout, 0.1f); }

void FPSCameraMode::RotateCamera(vg::Vec2 look) {
  if (!ViewCamera || !config) return;
  Math::ToSpherical(ViewCamera->transform().forward(), rotX, rotY);
  rotY += look.y * config->GetFloat("RotationSpeedY") * 0.01f;
  rotX += look.x * config->GetFloat("RotationSpeedX") * 0.01f;
  // Clamped after the look is added, so the stored pitch never leaves the limits, however large
  // one input is.
  ClampPitch(rotY);
}

void FPSCameraMode::PostUpdate() {
  if (!InputManager || !config || !ViewCamera) return;
  if (activateTimeout < 0.0f && Target) {
    const bool hide = config->GetBool("HideTarget");
    // Renderers are searched only when the wanted state changes. If the configuration turns
    // HideTarget off, as the "Crouch" set does, the body reappears on the next frame outside the
    // hold.
    if (hide != targetHide) {
      Utils::Debug::SetVisible(Target.get(), !hide, true);
      targetHide = hide;
    }
  }
  ViewCamera->fieldOfView = config->GetFloat("FOV");
  const Input::Input& rotate = InputManager->GetInput(Input::InputType::Rotate);
  // The value is a variant, so its type is checked before it is read as a vector.
  if (rotate.Valid && std::holds_alternative<vg::Vec2>(rotate.Value)) RotateCamera(rotate.As<vg::Vec2>({}));
  UpdateDir();
}

void FPSCameraMode::UpdateDir() {
  vg::Vec3 forward;
  Math::ToCartesian(rotX, rotY, forward);
  vg::Transform& t = ViewCamera->transform();
  t.setForward(forward);
  t.setPosition(EyePosition());
  // At 0.25 s a frame, 1.0 falls to 0.75, 0.5, 0.25 and 0. The first three frames copy the
  // target's facing and the fourth uses the look angles. Hiding needs a value below 0 at the start
  // of PostUpdate, so it comes later still.
  activateTimeout -= vg::Time::deltaTime();
  if (activateTimeout > 0.0f && Target) t.setForward(Target->transform().forward());
}

}  // namespace Game::Character::Modes
