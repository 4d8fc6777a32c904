#include "controls_camera/CameraMode.h"

#include <cmath>

#include "controls_camera/CameraCollision.h"
#include "controls_camera/CameraManager.h"
#include "controls_camera/Config.h"
#include "controls_camera/InputManager.h"
#include "controls_camera/Math.h"
#include "engine/core/Reflect.h"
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
  if (config->IsBool("Orthographic")) EnableOrthoCamera(config->GetBool("Orthographic"));
}

void CameraMode::EnableOrthoCamera(bool status) {
  if (!ViewCamera || ViewCamera->orthographic == status) return;
  vg::Transform& t = ViewCamera->transform();
  if (status) {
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
  return d > 1 ? d / (std::log(d) + 1) : d;
}

vg::Vec3 CameraMode::GetOffsetPos() const {
  if (!config || !ViewCamera || !config->IsVector3("TargetOffset")) return vg::Vec3::zero();
  const vg::Vec3 o = config->GetVector3("TargetOffset");
  const vg::Transform& t = ViewCamera->transform();
  return Utils::Math::VectorXZ(t.forward()) * o.z + Utils::Math::VectorXZ(t.right()) * o.x +
         vg::Vec3::up() * o.y;
}

void CameraMode::ClampPitch(float& rotY) const {
  const float pitchDeg = -rotY * vg::math::rad2deg;
  if (pitchDeg > config->GetFloat("RotationYMax"))
    rotY = -config->GetFloat("RotationYMax") * vg::math::deg2rad;
  else if (pitchDeg < config->GetFloat("RotationYMin"))
    rotY = -config->GetFloat("RotationYMin") * vg::math::deg2rad;
}

}  // namespace Game::Character::Modes
