#pragma once
// A combo's particle effect: the playing systems, plus one particle of each
// one-shot system per start.
#include <vector>

#include "combat/BaseParticlesVFX.h"

class BaseComboVFX : public BaseParticlesVFX {
  VG_TYPE(BaseComboVFX)
 public:
  bool DebugLog_BaseComboVFX = false;
  std::vector<vg::Ref<vg::ParticleSystem>> OneshotParticles;

  void ActivateFX() override;
};
