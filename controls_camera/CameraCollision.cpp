/*
 * Works out how far the camera may stand from its target and adapts the near clip plane to that
 * distance. awake builds four helpers on one shared CollisionConfig, and start reads the normal
 * near plane from it. ProcessCollision then works in two steps: first how far the target point may
 * sit from the head, then how far the camera may go back from there. The parameter getters use
 * config unchecked, so awake has to run before them.
 */
#include "controls_camera/CameraCollision.h"

#include "controls_camera/CameraManager.h"
#include "controls_camera/CollisionConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace Game::Character::CollisionSystem {

void CameraCollision::describe(vg::TypeBuilder<CameraCollision>& b) {
  b.field("Enabled", &CameraCollision::Enabled);
}
VG_REGISTER(CameraCollision, "Game.Character.CollisionSystem.CameraCollision")

void CameraCollision::awake() {
  instance = this;
  camera = CameraManager::CurrentViewCamera();
  if (!camera) camera = object().getComponent<vg::Camera>();
  config = object().getComponent<Config::CollisionConfig>();
  // The tuning belongs on this object; without it the built-in values serve.
  if (!config) config = object().addComponent<Config::CollisionConfig>();
  // Loaded before the helpers are built from it and before start reads its first parameter.
  config->EnsureLoaded();
  targetCollision = std::make_unique<TargetCollision>(*config);
  simpleCollision = std::make_unique<SimpleCollision>(*config);
  sphericalCollision = std::make_unique<SphericalCollision>(*config);
  volumetricCollision = std::make_unique<VolumetricCollision>(*config);
}

void CameraCollision::start() {
  standartNeapClipPlane = Param("NearClipPlane");
  if (camera) camera->setNearClipPlane(standartNeapClipPlane);
  // Remembers the plane last chosen, so ProcessCollision calls the camera only on a change.
  cameraNearClipPlanes = standartNeapClipPlane;
}

void CameraCollision::update() {
  if (config) config->Update();
}

void CameraCollision::onDestroy() {
  // A newer component may have registered itself in its own awake; its entry must survive this
  // one's end.
  if (instance.get() == this) instance.reset();
}

float CameraCollision::Param(const char* key) const {
  return config->GetFloat(key);
}
float CameraCollision::GetClipSpeed() const {
  return Param("ClipSpeed");
}
float CameraCollision::GetReturnSpeed() const {
  return Param("ReturnSpeed");
}
float CameraCollision::GetTargetClipSpeed() const {
  return Param("TargetClipSpeed");
}
float CameraCollision::GetReturnTargetSpeed() const {
  return Param("ReturnTargetSpeed");
}
float CameraCollision::GetHeadOffset() const {
  return Param("HeadOffset");
}
float CameraCollision::GetRaycastTolerance() const {
  return Param("RaycastTolerance");
}

ViewCollision::CollisionClass CameraCollision::GetCollisionClass(
    const vg::Collider& collider) const {
  return ViewCollision::GetCollisionClass(collider, *config);
}

void CameraCollision::SetCollisionConfig(const std::string& modeName) {
  config->SetCameraMode(modeName);
}

void CameraCollision::ProcessCollision(vg::Vec3 cameraTarget, vg::Vec3 targetHead, vg::Vec3 dir,
                                       float distance, float& collisionTarget,
                                       float& collisionDistance) {
  if (!Enabled) {
    // Fraction 1 leaves the target point where it is.
    collisionTarget = 1.0f;
    collisionDistance = distance;
    return;
  }
  collisionTarget = targetCollision->CalculateTarget(targetHead, cameraTarget);
  // The fraction runs from the head (0) to the target (1): a head at height 2, a target at 3 and a
  // fraction of 0.5 give 2.5.
  const vg::Vec3 from = targetHead + (cameraTarget - targetHead) * collisionTarget;
  // Read on each enabled call, so a changed selection takes effect at once. A missing one becomes
  // an empty text, which matches no name and keeps the wanted distance.
  const std::string algorithm = config->GetSelection("CollisionAlgorithm").value_or("");
  ViewCollision* cast = nullptr;
  if (algorithm == "Simple")
    cast = simpleCollision.get();
  else if (algorithm == "Spherical")
    cast = sphericalCollision.get();
  else if (algorithm == "Volumetric")
    cast = volumetricCollision.get();
  if (cast) {
    collisionDistance = cast->Process(from, dir, distance);
  } else {
    // A designer error: keep the wanted distance and say so once.
    if (reportedAlgorithm != algorithm)
      vg::log::error("CollisionConfig: \"CollisionAlgorithm\" is \"" + algorithm +
                         "\", expected \"Simple\", \"Spherical\" or \"Volumetric\"",
                     &object());
    // The same wrong name stays quiet on later calls, while a different wrong name is reported
    // anew.
    reportedAlgorithm = algorithm;
    collisionDistance = distance;
  }
  // Below a distance of 2 the plane moves in to 0.07, so that surfaces close to the camera are not
  // cut away; at exactly 2 the normal plane applies.
  const float nearClip = collisionDistance < 2.0f ? 0.07f : standartNeapClipPlane;
  if (nearClip != cameraNearClipPlanes) {
    if (camera) camera->setNearClipPlane(nearClip);
    cameraNearClipPlanes = nearClip;
  }
}

}  // namespace Game::Character::CollisionSystem
