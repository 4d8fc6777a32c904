#pragma once
// A camera trigger zone: while an object marked with CameraTrigger is inside
// the volume it plays a shake, changes one parameter of the current camera
// mode's configuration (optionally blended), switches the configuration's
// set, remembers the camera mode for a later configuration reset, or sends a
// message by name. Leaving, or the timeout, undoes it. A missing
// configuration, empty key or missing object skips the step.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "controls_camera/CameraEffectType.h"
#include "controls_camera/CameraMode.h"
#include "controls_camera/Config.h"
#include "controls_camera/EventType.h"
#include "controls_camera/ITween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"

namespace Game::Character::Events {

class CameraEvent : public vg::Component {
  VG_TYPE(CameraEvent)
 public:
  EventType Type = EventType::Effect;
  std::string StringParam0;  // key or set name; CustomMessage: sent on enter
  std::string StringParam1;  // text or choice value; CustomMessage: sent on restore
  Config::Config::ConfigValue ConfigParamValueType = Config::Config::ConfigValue::Bool;
  bool ConfigParamBool = false;
  float ConfigParamFloat = 0.0f;
  vg::Vec2 ConfigParamVector2;
  vg::Vec3 ConfigParamVector3;
  CameraEffects::Type CameraEffect = CameraEffects::Type::Explosion;
  vg::Ref<vg::SceneObject> CustomObject;  // receiver of CustomMessage
  bool RestoreOnExit = false;
  bool RestoreOnTimeout = false;
  float RestoreTimeout = 0.0f;  // s
  bool SmoothFloatParams = false;  // blend Range, Vector2 and Vector3 changes
  float SmoothTimeout = 0.0f;      // s, blend time
  bool LookAtFrom = false;
  bool LookAtTo = false;
  vg::Ref<vg::SceneObject> LookAtFromObject;
  vg::Ref<vg::SceneObject> LookAtToObject;
  bool RestoreConfiguration = false;
  std::string RestoreConfigurationName;

  void onTriggerEnter(vg::Collider& other) override;
  void onTriggerExit(vg::Collider& other) override;
  void update() override;

  void SmoothParam(const std::string& mode, const std::string& key, float t0, float t1, float time);
  void SmoothParam(const std::string& mode, const std::string& key, vg::Vec2 t0, vg::Vec2 t1, float time);
  void SmoothParam(const std::string& mode, const std::string& key, vg::Vec3 t0, vg::Vec3 t1, float time);
  // The restore step: from the timeout (onTimeout) or a collider leaving.
  void Exit(bool onTimeout, vg::Collider* other);

  bool Active() const { return active; }
  size_t RunningBlends() const { return tweens.size(); }

 private:
  using Value = std::variant<std::monostate, bool, float, vg::Vec2, vg::Vec3, std::string>;

  void Start();
  void StartConfigParam();
  void Restore();
  void RestoreConfigParam();
  template <class TweenT, class V>
  void AddTween(const std::string& mode, const std::string& key, V t0, V t1, float time);

  std::vector<std::unique_ptr<ITween>> tweens;
  // The collider that started the active event; compared by identity only.
  vg::Collider* cameraTrigger = nullptr;
  bool active = false;
  std::string oldParam0;  // key, or the set name in effect before
  Value oldParam1;        // the key's value before
  std::string oldParam2;  // the set the key was changed in
  std::optional<Modes::Type> oldMode;  // LookAt: the camera mode current at enter
  float restorationTimeout = 0.0f;
  bool paramChanged = false;
};

}  // namespace Game::Character::Events
