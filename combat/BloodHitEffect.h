#pragma once
// The scene's blood hit emitter (see BaseHitEffect).
#include "combat/BaseHitEffect.h"

class BloodHitEffect : public BaseHitEffect {
  VG_TYPE(BloodHitEffect)
 public:
  // The registered emitter; null while there is none.
  static BloodHitEffect* Instance();

  void awake() override;
  void onDestroy() override;
  HitEffectType Kind() const override { return HitEffectType::Blood; }

 private:
  static inline vg::Ref<BloodHitEffect> instance_;
};
