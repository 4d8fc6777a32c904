#pragma once
// Particles shown while the default hero flies.
#include "combat/TriggerableVFX.h"
#include "engine/core/Event.h"

class AnimationController;
class Player;

class VFXTriggerableOnFly : public TriggerableVFX {
  VG_TYPE(VFXTriggerableOnFly)
 public:
  // Unlike the base, it does not stop the particles first.
  void start() override;

  void SetTriggerEvent() override;
  void UnsetTriggerEvent() override;

 private:
  vg::Ref<AnimationController> animation_;
  vg::Ref<Player> hero_;
  vg::ListenerId startFly_ = 0, stopFly_ = 0, disabled_ = 0, enabled_ = 0;
  bool subscribed_ = false;
};
