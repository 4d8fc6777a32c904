#pragma once
// A timed effect made of particle systems playing while it runs.
#include <vector>

#include "combat/BaseFX.h"

namespace vg {
class ParticleSystem;
}

class BaseParticlesVFX : public BaseFX {
  VG_TYPE(BaseParticlesVFX)
 public:
  bool DebugLog_BaseParticlesVFX = false;
  std::vector<vg::Ref<vg::ParticleSystem>> ParticleEffects;

  void StartEffect() override;
  void StopEffect() override;
  void ActivateFX() override;
  void DeactivateFX() override;
};
