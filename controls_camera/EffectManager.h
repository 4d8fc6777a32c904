#pragma once
// Keeps the camera effects, creates them on demand on its own object and runs
// the playing ones once per frame, after the camera mode placed the camera
// (the camera manager's late call drives PostUpdate).
#include <vector>

#include "controls_camera/CameraEffect.h"
#include "controls_camera/CameraEffectType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Game::Character::CameraEffects {

class EffectManager : public vg::Component {
  VG_TYPE(EffectManager)
 public:
  void awake() override;
  void onDestroy() override;

  static EffectManager* Instance() { return instance.get(); }

  // The effect T on this object; added, registered and initialised when missing.
  template <class T>
  T* Create();
  // Null (and nothing created) for a value outside the enumeration.
  CameraEffect* Create(Type type);

  void Register(CameraEffect* effect);
  void Delete(CameraEffect* effect);
  void StopAll();
  // Every playing effect in registration order, so several add up.
  void PostUpdate();


  const std::vector<vg::Ref<CameraEffect>>& Effects() const { return effects; }

 private:
  static inline vg::Ref<EffectManager> instance;
  std::vector<vg::Ref<CameraEffect>> effects;
};

template <class T>
T* EffectManager::Create() {
  if (T* existing = object().getComponent<T>()) return existing;
  T* effect = object().addComponent<T>();
  Register(effect);
  effect->Init();
  return effect;
}

}  // namespace Game::Character::CameraEffects
