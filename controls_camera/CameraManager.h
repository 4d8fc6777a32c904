#pragma once
// Owns the one game camera: a registry of camera modes (components on the
// siblings of the manager's object), exactly one of them current, a blend
// from the previous mode's pose on every switch, the shakes applied last.
// Everything else moves the camera only through this manager.
#include <functional>
#include <map>
#include <stdexcept>

#include "controls_camera/CameraMode.h"
#include "core/IGameCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vg {
class Camera;
}

namespace Game::Character {

class CameraManager : public vg::Component, public IGameCamera {
  VG_TYPE(CameraManager)
 public:
  // The pose that is blended on a mode switch.
  struct CameraTransform {
    vg::Vec3 pos;
    vg::Quat rot;
    float fov = 60;
    vg::Vec3 posVel;
    vg::Vec3 rotVel;  // Euler smoothing velocities, degrees per second
    float fovVel = 0;
    float timeout = 0;  // seconds since the blend began
    float speedRatio = 1;

    CameraTransform() = default;
    explicit CameraTransform(const vg::Camera& camera);
    // Moves the record toward the camera's pose and writes the blended pose
    // to the camera; false once the two agree.
    bool Interpolate(vg::Camera& camera, float speed, float timeMax);
  };

  // Raised by GetCameraModeByType for a type without a mode.
  class MissingMode : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Designer fields.
  // "ViewCamera": the rendering camera; own camera, else the main camera, when empty.
  vg::Ref<vg::Camera> viewCamera;
  float NormalTransitionSpeed = 0.5f;
  float NormalTransitionTimeMax = 1.0f;
  float FastTransitionSpeed = 0.2f;
  float FastTransitionTimeMax = 0.5f;
  vg::Ref<Modes::CameraMode> ActivateModeOnStart;
  vg::Ref<vg::SceneObject> CameraTarget;

  bool FastTranslation = false;
  vg::Event<> finishedCallbak;  // end of a blend

  static inline const vg::Vec3 PointBounds{0.1f, 0.1f, 0.1f};

  // The registered manager, else the first one in the loaded scenes (kept).
  static CameraManager* Instance();
  // That manager's view camera; null without a manager.
  static vg::Camera* CurrentViewCamera();
  // The rendering camera; every user of the camera reaches it here.
  vg::Camera* ViewCamera() override { return viewCamera.get(); }
  vg::Camera* ViewCamera() const { return viewCamera.get(); }

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void lateUpdate() override;
  void onDestroy() override;

  Modes::CameraMode* SetMode(Modes::CameraMode* cameraMode, bool fastTranslation);
  Modes::CameraMode* SetMode(Modes::Type modeType, bool fastTranslation);
  // Throws MissingMode for an unregistered type.
  Modes::CameraMode* GetCameraModeByType(Modes::Type type) const;
  bool HasCameraMode(Modes::Type type) const { return cameraModes.count(type) != 0; }
  Modes::CameraMode* GetCurrentCameraMode() const { return currMode.get(); }
  void ResetCameraMode();
  void SetCameraTarget(vg::SceneObject* target);
  void SetDefaultConfiguration(Modes::Type cameraMode, const std::string& configuration);
  void SetCameraStatus(bool status);
  bool IsInCameraFrustrum(vg::Vec3 point) const;
  vg::ListenerId RegisterTransitionCallback(std::function<void()> callback);
  void UnregisterTransitionCallback(vg::ListenerId id);
  void Initialize() {}

  // Adds a mode under its type and deactivates its object; false (logged) when
  // the type already has one.
  bool RegisterMode(Modes::CameraMode* mode);

  float TransitionSpeed() const {
    return FastTranslation ? FastTransitionSpeed : NormalTransitionSpeed;
  }
  float TransitionTimeMax() const {
    return FastTranslation ? FastTransitionTimeMax : NormalTransitionTimeMax;
  }
  bool InTransition() const { return transition; }

 private:
  std::map<Modes::Type, vg::Ref<Modes::CameraMode>> cameraModes;
  bool transition = false;
  vg::Ref<Modes::CameraMode> currMode;
  CameraTransform oldModeTransform;
  vg::Ref<vg::SceneObject> dummyTarget;
  static inline vg::Ref<CameraManager> instance;
};

}  // namespace Game::Character
