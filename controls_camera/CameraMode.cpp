/*
 * Gives the camera behaviours their common state and helpers. Init fetches the manager's camera,
 * the input, the collision and the mode's own parameters, and takes cameraTarget and
 * targetDistance from the scene; GameUpdate then refreshes the parameters and the projection. The
 * pointers stay null until Init has run. Most helpers fall back to a neutral result without them,
 * but ClampPitch needs a config, and UpdateViewCollision needs a camera whenever there is a
 * collision component.
 */
#include "controls_camera/CameraMode.h"

#include <cmath>

#include "controls_camera/CameraCollision.h"
#include "controls_camera/CameraManager.h"
#include "controls_camera/Config.h"
#include "controls_camera/InputManager.h"
#include "controls_camera/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace Game::Character::Modes {

void CameraMode::describe(vg::TypeBuilder<CameraMode>& b) {
  b.field("Target", &CameraMode::Target)
      .field("EnableLiveGUI", &CameraMode::EnableLiveGUI)
      .field("DefaultConfiguration", &CameraMode::DefaultConfiguration);
}
VG_REGISTER(CameraMode, "Game.Character.Modes.CameraMode")

void CameraMode::Init() {
  CameraManager* manager = CameraManager::Instance();
  ViewCamera = manager ? manager->ViewCamera() : nullptr;
  InputManager = Input::InputManager::Instance();
  if (!Target && manager) Target = manager->CameraTarget;
  // Starts from where the camera stands now; with no target or camera both values keep what they
  // had.
  if (Target && ViewCamera) {
    cameraTarget = Target->transform().position();
    targetDistance = (ViewCamera->transform().position() - cameraTarget).length();
  }
  collision = CollisionSystem::CameraCollision::Instance();
  config = getComponent<Config::Config>();
  // The mode's object may become active for the first time after this call.
  if (config) config->EnsureLoaded();
}

void CameraMode::SetCameraTarget(vg::SceneObject* target) {
  Target = target;
}

void CameraMode::SetCameraConfigMode(const std::string& modeName) {
  if (config) config->SetCameraMode(modeName);
}

void CameraMode::GameUpdate() {
  if (ViewCamera && vg::Input::current().getKeyDown(vg::Key::O))
    EnableOrthoCamera(!ViewCamera->orthographic);
  if (!config) return;
  config->EnableLiveGUI(EnableLiveGUI);
  config->Update();
  // Runs after the key, so a set that has this parameter decides the projection.
  if (config->IsBool("Orthographic")) EnableOrthoCamera(config->GetBool("Orthographic"));
}

void CameraMode::EnableOrthoCamera(bool status) {
  // GameUpdate may ask for the same state every frame; without this return each call would resize
  // the view or move the camera again.
  if (!ViewCamera || ViewCamera->orthographic == status) return;
  vg::Transform& t = ViewCamera->transform();
  if (status) {
    // Half the distance becomes the size and twice the size the distance, so switching back
    // restores the range: 10 m gives size 5, and 5 gives 10 m.
    ViewCamera->orthographicSize = (t.position() - cameraTarget).length() * 0.5f;
  } else {
    t.setPosition(cameraTarget - t.forward() * (ViewCamera->orthographicSize * 2.0f));
  }
  ViewCamera->orthographic = status;
}

vg::Vec3 CameraMode::GetTargetHeadPos() const {
  float headOffset = collision ? collision->GetHeadOffset() : 0.0f;
  if (InputManager && InputManager->GetInput<bool>(Input::InputType::Crouch, false))
    headOffset = 1.2f;
  const vg::Vec3 base = Target ? Target->transform().position() : cameraTarget;
  return base + vg::Vec3::up() * headOffset;
}

float CameraMode::GetZoomFactor() const {
  if (!ViewCamera) return 0;
  const float d = ViewCamera->orthographic
                      ? ViewCamera->orthographicSize
                      : (ViewCamera->transform().position() - cameraTarget).length();
  // Damps large distances: 10 gives 10 / (2.30 + 1), about 3.03. Both branches give 1 at d = 1, so
  // the factor has no jump there.
  return d > 1 ? d / (std::log(d) + 1) : d;
}

vg::Vec3 CameraMode::GetOffsetPos() const {
  if (!config || !ViewCamera || !config->IsVector3("TargetOffset")) return vg::Vec3::zero();
  const vg::Vec3 o = config->GetVector3("TargetOffset");
  const vg::Transform& t = ViewCamera->transform();
  return Utils::Math::VectorXZ(t.forward()) * o.z + Utils::Math::VectorXZ(t.right()) * o.x +
         vg::Vec3::up() * o.y;
}

void CameraMode::UpdateViewCollision(vg::Vec3 pivot, float distance) {
  if (collision) {
    collision->ProcessCollision(pivot, GetTargetHeadPos(), ViewCamera->transform().forward(),
                                distance, collisionTargetDist, collisionDistance);
  } else {
    collisionTargetDist = 1.0f;
    collisionDistance = distance;
  }
  // The look point's share may not exceed the free part of the view: with 3 m free out of 6 it is
  // at most 0.5. The first test also avoids dividing by zero.
  if (distance > 0.0f && collisionTargetDist > collisionDistance / distance)
    collisionTargetDist = collisionDistance / distance;
  // Per-call factors, not rates: the designers tuned them per frame.
  const float k = !collision                           ? 1.0f
                  : targetDistance > collisionDistance ? collision->GetClipSpeed()
                                                       : collision->GetReturnSpeed();
  // Covers the fraction k of the gap per call: from 6 toward 3 with k = 0.05 gives 5.85. Without a
  // collision component k is 1 and the distance snaps.
  targetDistance += (collisionDistance - targetDistance) * k;
  const float smooth = !collision ? 0.0f
                       : currCollisionTargetDist > collisionTargetDist
                           ? collision->GetTargetClipSpeed()
                           : collision->GetReturnTargetSpeed();
  currCollisionTargetDist =
      vg::math::smoothDamp(currCollisionTargetDist, collisionTargetDist, collisionTargetVelocity,
                           smooth, vg::Time::deltaTime());
}

bool CameraMode::DeadZoneGoal(vg::Vec3 from, vg::Vec3 to, vg::Vec2 dz, vg::Vec3& goal) const {
  const vg::Vec3 d = to - from;
  const float dist = d.length();
  // The radius below lies between dz.x and dz.y, so a point within both is inside at any angle. A
  // zero distance has no direction to divide out.
  if (dist <= 0.0f || (dist <= dz.x && dist <= dz.y)) return false;
  const vg::Vec3 dir = d / dist;
  const vg::Vec3 local = ViewCamera ? ViewCamera->transform().inverseTransformDirection(dir) : dir;
  const float a = std::atan2(local.x, local.z);
  // The radius depends on the direction seen from the camera. With dz = (2, 1) and a point 3 m
  // away, straight ahead gives r = 1 and a goal 2 m along; directly sideways gives r = 2 and a
  // goal 1 m along.
  const float r = vg::Vec3{std::sin(a) * dz.x, 0.0f, std::cos(a) * dz.y}.length();
  if (dist <= r) return false;
  goal = from + dir * (dist - r);
  return true;
}

void CameraMode::ClampPitch(float& rotY) const {
  // The limits count downward and rotY upward, hence the sign change here and on the way back:
  // -1.5 rad is 85.9 degrees down, and a maximum of 80 brings it to about -1.396 rad.
  const float pitchDeg = -rotY * vg::math::rad2deg;
  if (pitchDeg > config->GetFloat("RotationYMax"))
    rotY = -config->GetFloat("RotationYMax") * vg::math::deg2rad;
  else if (pitchDeg < config->GetFloat("RotationYMin"))
    rotY = -config->GetFloat("RotationYMin") * vg::math::deg2rad;
}

}  // namespace Game::Character::Modes
