/*
 * Drives the current camera mode through the frame and softens the jump when modes change. update
 * refreshes the input and then the mode; lateUpdate lets the mode place the camera, replaces that
 * pose with a blended one while a transition runs, and applies the effects last. awake collects
 * the modes found beside the manager and starts the first one, and SetMode hands over from one
 * mode to the next. Mode, blend and effects all write to the same view camera, so their order
 * decides the final pose.
 */
#include "controls_camera/CameraManager.h"

#include <cmath>
#include <string>

#include "controls_camera/EffectManager.h"
#include "controls_camera/InputManager.h"
#include "controls_camera/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace Game::Character {

using Modes::CameraMode;

namespace {
// A value without a registered name is shown as its number, so the messages still identify it.
std::string TypeName(Modes::Type type) {
  if (auto name = vg::enumName(type)) return std::string(*name);
  return std::to_string(static_cast<int>(type));
}
}  // namespace

void CameraManager::describe(vg::TypeBuilder<CameraManager>& b) {
  b.field("ViewCamera", &CameraManager::viewCamera)
      .field("NormalTransitionSpeed", &CameraManager::NormalTransitionSpeed)
      .field("NormalTransitionTimeMax", &CameraManager::NormalTransitionTimeMax)
      .field("FastTransitionSpeed", &CameraManager::FastTransitionSpeed)
      .field("FastTransitionTimeMax", &CameraManager::FastTransitionTimeMax)
      .field("ActivateModeOnStart", &CameraManager::ActivateModeOnStart)
      .field("CameraTarget", &CameraManager::CameraTarget);
  b.method("ResetCameraMode", &CameraManager::ResetCameraMode);
  // Placed after every other late call, so the camera is placed last.
  b.executionOrder(1000);
}
VG_REGISTER(CameraManager, "Game.Character.CameraManager")

// ---- pose blend ------------------------------------------------------------

CameraManager::CameraTransform::CameraTransform(const vg::Camera& camera)
    : pos(camera.transform().position()),
      rot(camera.transform().rotation()),
      fov(camera.fieldOfView) {}

// Expects the camera to hold the pose the mode has just set. The stored pose moves towards that
// goal and is then written over it; the result is true while the blend must go on.
bool CameraManager::CameraTransform::Interpolate(vg::Camera& camera, float speed, float timeMax) {
  const float dt = vg::Time::deltaTime();
  vg::Transform& t = camera.transform();
  const vg::Vec3 camPos = t.position();
  const vg::Quat camRot = t.rotation();
  // The ratio was computed at the end of the previous step: with speed 0.4, timeMax 2 and 1 s
  // elapsed it is 0.5, giving a smoothing time of 0.2.
  const float smoothTime = speedRatio * speed;

  pos = vg::smoothDamp(pos, camPos, posVel, smoothTime, dt);
  const vg::Vec3 from = rot.eulerAngles();
  const vg::Vec3 to = camRot.eulerAngles();
  const float x = vg::math::smoothDampAngle(from.x, to.x, rotVel.x, smoothTime, dt);
  const float y = vg::math::smoothDampAngle(from.y, to.y, rotVel.y, smoothTime, dt);
  const float z = vg::math::smoothDampAngle(from.z, to.z, rotVel.z, smoothTime, dt);
  // A NaN angle would stay in the stored rotation and spoil each later step, so the last valid
  // rotation is kept instead.
  if (!std::isnan(x) && !std::isnan(y) && !std::isnan(z)) rot = vg::Quat::euler(x, y, z);
  Utils::Math::CorrectRotationUp(rot);
  fov = vg::math::smoothDamp(fov, camera.fieldOfView, fovVel, 0.05f, dt);

  // The position test uses a squared length, so 0.001 means a distance of about 0.032, while angle
  // and field of view are compared directly.
  const bool done = (camPos - pos).sqrLength() < 0.001f && vg::Quat::angle(camRot, rot) < 0.001f &&
                    std::fabs(camera.fieldOfView - fov) < 0.001f;
  timeout += dt;
  // The smoothing time falls to 0 at timeMax, so a blend always ends soon after.
  speedRatio = 1.0f - vg::math::clamp01(timeout / timeMax);

  t.setPosition(pos);
  t.setRotation(rot);
  camera.fieldOfView = fov;
  return !done;
}

// ---- manager ---------------------------------------------------------------

CameraManager* CameraManager::Instance() {
  if (instance) return instance.get();
  if (!vg::Engine::hasCurrent()) return nullptr;
  instance = vg::engine().findObjectOfType<CameraManager>(true);
  return instance.get();
}

vg::Camera* CameraManager::CurrentViewCamera() {
  CameraManager* manager = Instance();
  return manager ? manager->ViewCamera() : nullptr;
}

void CameraManager::awake() {
  if (!CameraTarget) {
    vg::log::warning("Empty CameraTarget! Creating dummy one...", &object());
    dummyTarget = object().scene()->createObject("DummyTarget");
    CameraTarget = dummyTarget;
  }
  instance = this;
  cameraModes.clear();
  currMode.reset();
  // An assigned camera comes first, then one on this object, then the main camera.
  if (!viewCamera) viewCamera = getComponent<vg::Camera>();
  if (!viewCamera) viewCamera = vg::Camera::main();

  if (vg::Transform* parent = transform().parent()) {
    for (vg::Transform* child : parent->children()) {
      if (&child->object() == &object()) continue;  // never deactivate the manager itself
      if (auto* mode = child->object().getComponent<CameraMode>()) RegisterMode(mode);
    }
  }
  // Has to follow the registration, which deactivates each mode's object and would switch the
  // starting mode off again.
  SetMode(ActivateModeOnStart.get(), false);
}

void CameraManager::onDestroy() {
  // Another manager may have taken over the reference since, and destroying this one must not
  // clear it.
  if (instance.get() == this) instance.reset();
}

bool CameraManager::RegisterMode(CameraMode* mode) {
  if (!mode) return false;
  const Modes::Type type = mode->Type();
  if (cameraModes.count(type)) {
    vg::log::error("Camera Manager already has a mode of type '" + TypeName(type) +
                       "'; the second one on \"" + mode->object().name() + "\" is ignored.",
                   &mode->object());
    return false;
  }
  cameraModes.emplace(type, mode);
  mode->object().setActive(false);
  return true;
}

void CameraManager::update() {
  CameraMode* mode = currMode.get();
  if (!mode) return;
  // The input slots of this frame, before anything reads them.
  if (auto* input = Input::InputManager::Instance()) input->GameUpdate();
  mode->GameUpdate();
}

void CameraManager::fixedUpdate() {
  if (CameraMode* mode = currMode.get()) mode->FixedStepUpdate();
}

void CameraManager::lateUpdate() {
  CameraMode* mode = currMode.get();
  if (!mode) return;
  // Paused: the mode is not placed and the blend stands (with the mode not
  // placed, the camera would already agree with the blend and end it).
  const bool running = vg::Time::deltaTime() > 0;
  if (running) mode->PostUpdate();
  if (running && transition && viewCamera) {
    transition = oldModeTransform.Interpolate(*viewCamera, TransitionSpeed(), TransitionTimeMax());
    // The transition flag is already false here, so a callback may call SetMode and the new blend
    // it starts is kept.
    if (!transition && !finishedCallbak.empty()) finishedCallbak();
  }
  // Runs after the blend has stored its own pose, so a shake does not leak into the next blend
  // step.
  if (auto* effects = CameraEffects::EffectManager::Instance()) effects->PostUpdate();
}

CameraMode* CameraManager::SetMode(CameraMode* cameraMode, bool fastTranslation) {
  // Asking for the current mode is a no-op: no hook runs and the transition speed choice stays as
  // it was.
  if (cameraMode == currMode.get()) return currMode.get();
  FastTranslation = fastTranslation;
  if (CameraMode* old = currMode.get()) {
    old->OnDeactivate();
    old->object().setActive(false);
    if (viewCamera) {
      // Taken before the new mode's hooks can move the camera. A switch in the middle of a blend
      // therefore starts from the pose on screen. Without a previous mode there is no blend and
      // the camera cuts straight to the new one.
      oldModeTransform = CameraTransform(*viewCamera);
      transition = true;
    }
  }
  currMode = cameraMode;
  // Passing null leaves no mode active, and update and lateUpdate then return early.
  if (!cameraMode) return nullptr;
  // The target is set before Init, and the object is active before OnActivate and Reset run.
  cameraMode->SetCameraTarget(CameraTarget.get());
  cameraMode->Init();
  cameraMode->object().setActive(true);
  cameraMode->OnActivate();
  cameraMode->Reset();
  return cameraMode;
}

CameraMode* CameraManager::SetMode(Modes::Type modeType, bool fastTranslation) {
  return SetMode(GetCameraModeByType(modeType), fastTranslation);
}

// An entry whose reference has become empty counts as missing too. Both cases throw, so callers
// get a usable pointer, and SetMode by type fails before the current mode is deactivated.
CameraMode* CameraManager::GetCameraModeByType(Modes::Type type) const {
  auto it = cameraModes.find(type);
  if (it == cameraModes.end() || !it->second)
    throw MissingMode("Camera Manager not contains moode for '" + TypeName(type) + "' mode type.");
  return it->second.get();
}

// Has no effect while the starting mode is still the current one, since SetMode returns early.
void CameraManager::ResetCameraMode() {
  SetMode(ActivateModeOnStart.get(), false);
}

void CameraManager::SetCameraTarget(vg::SceneObject* target) {
  CameraTarget = target;
  if (CameraMode* mode = currMode.get()) mode->SetCameraTarget(target);
}

// Throws MissingMode when no mode of that type is registered.
void CameraManager::SetDefaultConfiguration(Modes::Type cameraMode,
                                            const std::string& configuration) {
  GetCameraModeByType(cameraMode)->DefaultConfiguration = configuration;
}

void CameraManager::SetCameraStatus(bool status) {
  if (viewCamera) viewCamera->object().setActive(status);
}

bool CameraManager::IsInCameraFrustrum(vg::Vec3 point) const {
  if (!viewCamera) return false;
  // The plane test takes a box, so the point is widened to one of size PointBounds.
  return vg::Camera::testPlanesAABB(viewCamera->frustumPlanes(), vg::Bounds(point, PointBounds));
}

// Callbacks run when a blend finishes, so a mode change without a blend does not call them.
vg::ListenerId CameraManager::RegisterTransitionCallback(std::function<void()> callback) {
  return finishedCallbak.add(std::move(callback));
}

void CameraManager::UnregisterTransitionCallback(vg::ListenerId id) {
  finishedCallbak.remove(id);
}

}  // namespace Game::Character
