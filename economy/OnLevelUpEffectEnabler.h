#pragma once
// Shows its effect on every level-up, unless the hero sits in a vehicle.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class OnLevelUpEffectEnabler : public vg::Component {
  VG_TYPE(OnLevelUpEffectEnabler)
 public:
  vg::Ref<vg::SceneObject> Effect;
  float ShowTime = 2.0f;  // seconds the effect stays up

  void awake() override;
  void start() override;
  void onDestroy() override;

  void OnLevelUp();
  void HideEffect();

 private:
  void Subscribe();
  vg::ListenerId listener_ = 0;
  class LevelManager* subscribed_ = nullptr;
};
