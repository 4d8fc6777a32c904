/*
 * Turns a marked object entering a trigger volume into one camera change and undoes it later.
 * onTriggerEnter claims the event for a collider, Start performs the action chosen by Type and
 * keeps what is needed to reverse it, and Exit decides whether a leaving collider or an elapsed
 * timeout may reach Restore. Meanwhile update advances the running blends and counts down to the
 * timeout. The old values are shared between Start and Restore, and their meaning depends on Type,
 * so Type must not change while the event is active.
 */
#include "controls_camera/CameraEvent.h"

#include "controls_camera/CameraManager.h"
#include "controls_camera/CameraTrigger.h"
#include "controls_camera/EffectManager.h"
#include "controls_camera/FloatTween.h"
#include "controls_camera/Vector2Tween.h"
#include "controls_camera/Vector3Tween.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Game::Character::Events {

using ConfigValue = Config::Config::ConfigValue;

void CameraEvent::describe(vg::TypeBuilder<CameraEvent>& b) {
  b.field("Type", &CameraEvent::Type)
      .field("StringParam0", &CameraEvent::StringParam0)
      .field("StringParam1", &CameraEvent::StringParam1)
      .field("ConfigParamValueType", &CameraEvent::ConfigParamValueType)
      .field("ConfigParamBool", &CameraEvent::ConfigParamBool)
      .field("ConfigParamFloat", &CameraEvent::ConfigParamFloat)
      .field("ConfigParamVector2", &CameraEvent::ConfigParamVector2)
      .field("ConfigParamVector3", &CameraEvent::ConfigParamVector3)
      .field("CameraEffect", &CameraEvent::CameraEffect)
      .field("CustomObject", &CameraEvent::CustomObject)
      .field("RestoreOnExit", &CameraEvent::RestoreOnExit)
      .field("RestoreOnTimeout", &CameraEvent::RestoreOnTimeout)
      .field("RestoreTimeout", &CameraEvent::RestoreTimeout)
      .field("SmoothFloatParams", &CameraEvent::SmoothFloatParams)
      .field("SmoothTimeout", &CameraEvent::SmoothTimeout)
      .field("LookAtFrom", &CameraEvent::LookAtFrom)
      .field("LookAtTo", &CameraEvent::LookAtTo)
      .field("LookAtFromObject", &CameraEvent::LookAtFromObject)
      .field("LookAtToObject", &CameraEvent::LookAtToObject)
      .field("RestoreConfiguration", &CameraEvent::RestoreConfiguration)
      .field("RestoreConfigurationName", &CameraEvent::RestoreConfigurationName);
}
VG_REGISTER(CameraEvent, "Game.Character.Events.CameraEvent")

void CameraEvent::onTriggerEnter(vg::Collider& other) {
  const bool marked = other.object().getComponent<CameraTrigger>() != nullptr;
  // While the event is active a marked object returns before the timeout line below, so it does
  // not prolong the countdown; an unmarked one does.
  if (marked) {
    if (active) return;  // the first marked object owns the event
    active = true;
    cameraTrigger = &other;
    Start();
  }
  // Unmarked objects passing through keep a timed change alive.
  if (RestoreOnTimeout) restorationTimeout = RestoreTimeout;
}

void CameraEvent::onTriggerExit(vg::Collider& other) { Exit(false, &other); }

void CameraEvent::Start() {
  Config::Config* config = ITween::CurrentConfig();
  switch (Type) {
    case EventType::Effect:
      if (CameraEffects::EffectManager* effects = CameraEffects::EffectManager::Instance())
        if (CameraEffects::CameraEffect* effect = effects->Create(CameraEffect)) effect->Play();
      break;
    case EventType::ConfigParam:
      StartConfigParam();
      break;
    case EventType::ConfigMode:
      // Cleared first, so a missing configuration, an empty name or a set that is already current
      // leaves Restore nothing to switch back.
      paramChanged = false;
      if (config && !StringParam0.empty()) {
        oldParam0 = config->GetCurrentMode();
        if (oldParam0 != StringParam0) paramChanged = config->SetCameraMode(StringParam0);
      }
      break;
    case EventType::LookAt: {
      oldMode.reset();
      // Each requested side needs its object, while a side not requested needs none: LookAtFrom
      // alone passes without a LookAtToObject.
      const bool objectsSet = (!LookAtFrom || LookAtFromObject) && (!LookAtTo || LookAtToObject);
      CameraManager* manager = CameraManager::Instance();
      const Modes::CameraMode* mode = manager ? manager->GetCurrentCameraMode() : nullptr;
      // Only the mode's type is kept; Restore uses it to choose whose default configuration to
      // set.
      if ((LookAtFrom || LookAtTo) && objectsSet && mode) oldMode = mode->Type();
      break;
    }
    case EventType::CustomMessage:
      if (CustomObject && !StringParam0.empty()) CustomObject->sendMessage(StringParam0);
      break;
  }
}

void CameraEvent::StartConfigParam() {
  // Emptied before the early returns below, because RestoreConfigParam reads the empty state as
  // nothing to undo.
  oldParam1 = std::monostate{};
  // The configuration is looked at before anything is read from it.
  Config::Config* config = ITween::CurrentConfig();
  if (!config) return;
  const std::string mode = config->GetCurrentMode();
  // The set is remembered along with the key, so the restore writes to the set that was changed
  // even if another one is current by then.
  oldParam2 = mode;
  if (StringParam0.empty()) return;
  oldParam0 = StringParam0;
  const std::string& key = StringParam0;
  const Config::Config::ParamSet* set = config->Params.Find(mode);
  const Config::Config::Param* param = set ? set->Find(key) : nullptr;
  if (!param || param->Type() != ConfigParamValueType) return;  // nothing to take, nothing to change
  switch (ConfigParamValueType) {
    case ConfigValue::Bool:
      oldParam1 = config->GetBool(mode, key);
      config->SetBool(mode, key, ConfigParamBool);
      break;
    case ConfigValue::Range: {
      const float present = config->GetFloat(mode, key);
      // The old value is taken before a blend or a direct write can alter it, and it also serves
      // as the blend's starting point.
      oldParam1 = present;
      if (SmoothFloatParams)
        SmoothParam(mode, key, present, ConfigParamFloat, SmoothTimeout);
      else
        config->SetFloat(mode, key, ConfigParamFloat);
      break;
    }
    case ConfigValue::Vector3: {
      const vg::Vec3 present = config->GetVector3(mode, key);
      oldParam1 = present;
      if (SmoothFloatParams)
        SmoothParam(mode, key, present, ConfigParamVector3, SmoothTimeout);
      else
        config->SetVector3(mode, key, ConfigParamVector3);
      break;
    }
    case ConfigValue::Vector2: {
      const vg::Vec2 present = config->GetVector2(mode, key);
      oldParam1 = present;
      if (SmoothFloatParams)
        SmoothParam(mode, key, present, ConfigParamVector2, SmoothTimeout);
      else
        config->SetVector2(mode, key, ConfigParamVector2);
      break;
    }
    case ConfigValue::String:
      // A text that cannot be read is kept as an empty string, which still counts as a stored
      // value, so the restore writes an empty text.
      oldParam1 = config->GetString(mode, key).value_or("");
      config->SetString(mode, key, StringParam1);
      break;
    case ConfigValue::Selection:
      oldParam1 = config->GetSelection(mode, key).value_or("");
      config->SetSelection(mode, key, std::string_view(StringParam1));
      break;
  }
}

// Three policies meet here. With RestoreOnExit the owner's leaving restores, and so does the
// timeout if RestoreOnTimeout is set as well. With RestoreOnTimeout alone, leaving is ignored: an
// object that enters for 1 s with a timeout of 5 s keeps its change until the countdown ends. With
// neither flag the change is permanent.
void CameraEvent::Exit(bool onTimeout, vg::Collider* other) {
  if (RestoreOnExit) {
    if ((onTimeout && RestoreOnTimeout) || (other && other == cameraTrigger)) Restore();
    return;
  }
  if (RestoreOnTimeout) {
    if (onTimeout) Restore();
    return;
  }
  // Nothing is undone here; the event is only released so that a later enter can start it again.
  active = false;
  cameraTrigger = nullptr;
}

void CameraEvent::Restore() {
  // Leaving and the timeout can both ask for the same restore; the first call clears the flag, so
  // the second does nothing.
  if (!active) return;
  active = false;
  cameraTrigger = nullptr;
  Config::Config* config = ITween::CurrentConfig();
  switch (Type) {
    case EventType::Effect:
      // Start stored nothing for a shake, which runs on its own timeline.
      break;
    case EventType::ConfigParam:
      RestoreConfigParam();
      break;
    case EventType::ConfigMode:
      // The old set returns only if this event really switched it and something else has not
      // already brought it back.
      if (config && paramChanged && !oldParam0.empty() && oldParam0 != config->GetCurrentMode())
        config->SetCameraMode(oldParam0);
      paramChanged = false;
      break;
    case EventType::LookAt:
      if (oldMode && RestoreConfiguration && !RestoreConfigurationName.empty())
        if (CameraManager* manager = CameraManager::Instance())
          manager->SetDefaultConfiguration(*oldMode, RestoreConfigurationName);
      oldMode.reset();
      break;
    case EventType::CustomMessage:
      if (CustomObject && !StringParam1.empty()) CustomObject->sendMessage(StringParam1);
      break;
  }
}

// Undoes the parameter change from the three stored values: key, set and old value. A smooth
// restore starts from the value in effect now, not from the event's target: with an old value of
// 2, a target of 6 and a present value of 4, it blends from 4 to 2.
void CameraEvent::RestoreConfigParam() {
  Config::Config* config = ITween::CurrentConfig();
  if (!config || oldParam0.empty() || oldParam2.empty() || std::holds_alternative<std::monostate>(oldParam1)) return;
  const std::string& mode = oldParam2;
  const std::string& key = oldParam0;
  if (const bool* b = std::get_if<bool>(&oldParam1)) {
    config->SetBool(mode, key, *b);
  } else if (const float* f = std::get_if<float>(&oldParam1)) {
    if (SmoothFloatParams)
      SmoothParam(mode, key, config->GetFloat(mode, key), *f, SmoothTimeout);
    else
      config->SetFloat(mode, key, *f);
  } else if (const vg::Vec3* v3 = std::get_if<vg::Vec3>(&oldParam1)) {
    if (SmoothFloatParams)
      SmoothParam(mode, key, config->GetVector3(mode, key), *v3, SmoothTimeout);
    else
      config->SetVector3(mode, key, *v3);
  } else if (const vg::Vec2* v2 = std::get_if<vg::Vec2>(&oldParam1)) {
    if (SmoothFloatParams)
      SmoothParam(mode, key, config->GetVector2(mode, key), *v2, SmoothTimeout);
    else
      config->SetVector2(mode, key, *v2);
  } else if (const std::string* s = std::get_if<std::string>(&oldParam1)) {
    // Texts and choices are both stored as strings, so the variant cannot tell them apart and the
    // configured value type decides.
    if (ConfigParamValueType == ConfigValue::Selection)
      config->SetSelection(mode, key, std::string_view(*s));
    else
      config->SetString(mode, key, *s);
  }
  oldParam1 = std::monostate{};
}

// Queues a blend that update will advance. time stays at the full duration as the divisor, while
// timeout counts down from it.
template <class TweenT, class V>
void CameraEvent::AddTween(const std::string& mode, const std::string& key, V t0, V t1, float time) {
  auto tween = std::make_unique<TweenT>();
  tween->mode = mode;
  tween->key = key;
  tween->t0 = t0;
  tween->t1 = t1;
  tween->time = time;
  tween->timeout = time;
  tweens.push_back(std::move(tween));
}

void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, float t0, float t1, float time) {
  AddTween<FloatTween>(mode, key, t0, t1, time);
}
void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, vg::Vec2 t0, vg::Vec2 t1,
                              float time) {
  AddTween<Vector2Tween>(mode, key, t0, t1, time);
}
void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, vg::Vec3 t0, vg::Vec3 t1,
                              float time) {
  AddTween<Vector3Tween>(mode, key, t0, t1, time);
}

void CameraEvent::update() {
  const float dt = vg::Time::deltaTime();
  for (size_t i = 0; i < tweens.size(); ++i) {
    ITween& tween = *tweens[i];
    // With a blend time of 2 s and 1.5 s left, t is 1 - 1.5 / 2 = 0.25.
    tween.timeout -= dt;
    // A zero blend time lands at once.
    const float t = tween.time > 0.0f ? 1.0f - vg::math::clamp01(tween.timeout / tween.time) : 1.0f;
    tween.Interpolate(t);
    // Tested after the write: a negative remainder has already clamped t to 1, so the end value is
    // set before the blend is removed.
    if (tween.timeout < 0.0f) {
      // Erasing destroys the blend that the reference above points to and shifts the later ones
      // down, so the loop is left at once.
      tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (active && RestoreOnTimeout) {
    restorationTimeout -= dt;
    // The timeout flag leads to Restore in either policy of Exit, and Restore clears active, which
    // stops this countdown.
    if (restorationTimeout < 0.0f) Exit(true, cameraTrigger);
  }
}

}  // namespace Game::Character::Events
