#pragma once
// The scene's sparks hit emitter (see BaseHitEffect).
#include "combat/BaseHitEffect.h"

class SparksHitEffect : public BaseHitEffect {
  VG_TYPE(SparksHitEffect)
 public:
  // The registered emitter; null while there is none.
  static SparksHitEffect* Instance();

  void awake() override;
  void onDestroy() override;
  HitEffectType Kind() const override { return HitEffectType::Sparks; }

 private:
  static inline vg::Ref<SparksHitEffect> instance_;
};
