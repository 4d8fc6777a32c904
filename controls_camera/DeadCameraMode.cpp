/*
 * Circles the camera around a target at a configured pitch, turning a little on each PostUpdate.
 * Each pass recovers the heading from the camera's current direction, advances it, eases the
 * distance towards what collision allows and then places the camera.
 */
#include "controls_camera/DeadCameraMode.h"

#include "controls_camera/CameraCollision.h"
#include "controls_camera/Config.h"
#include "controls_camera/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace Game::Character::Modes {

using Utils::Math;

void DeadCameraMode::describe(vg::TypeBuilder<DeadCameraMode>& b) { b.inherit<CameraMode>(); }
VG_REGISTER(DeadCameraMode, "Game.Character.Modes.DeadCameraMode")

void DeadCameraMode::Init() {
  CameraMode::Init();
  if (ViewCamera) ViewCamera->transform().lookAt(cameraTarget);
}

void DeadCameraMode::OnActivate() {
  CameraMode::OnActivate();
  // Starting from the camera's present distance avoids a jump when the mode takes over.
  if (ViewCamera) targetDistance = (ViewCamera->transform().position() - cameraTarget).length();
}

void DeadCameraMode::PostUpdate() {
  if (!config || !ViewCamera) return;
  vg::Transform& t = ViewCamera->transform();
  ViewCamera->fieldOfView = config->GetFloat("FOV");
  // Only rotX carries on from the current view; rotY is replaced below.
  Math::ToSpherical(t.forward(), rotX, rotY);
  angle = config->GetFloat("RotationSpeed") * vg::Time::deltaTime();
  rotX += angle;
  // The setting is in degrees: 30 becomes about -0.52 radians.
  rotY = -config->GetFloat("Angle") * vg::math::deg2rad;
  // With collision off, targetDistance keeps its value from OnActivate.
  if (config->GetBool("Collision") && collision) {
    const float distance = config->GetFloat("Distance");
    collision->ProcessCollision(cameraTarget, GetTargetHeadPos(), t.forward(), distance, collisionTargetDist,
                                collisionDistance);
    // Moving in and moving out have separate speeds. At distance 5 with a collision distance of 3,
    // a clip speed of 0.5 gives 4.
    const float k = targetDistance > collisionDistance ? collision->GetClipSpeed() : collision->GetReturnSpeed();
    targetDistance += (collisionDistance - targetDistance) * k;
  }
  vg::Vec3 forward;
  Math::ToCartesian(rotX, rotY, forward);
  t.setForward(forward);
  cameraTarget = (Target ? Target->transform().position() : cameraTarget) + GetOffsetPos();
  // Stepping back along forward keeps cameraTarget in the centre of the view.
  t.setPosition(cameraTarget - forward * targetDistance);
}

}  // namespace Game::Character::Modes
