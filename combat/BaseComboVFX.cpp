/*
 * Adds single-particle bursts to the looped particle effect. The base StartEffect calls ActivateFX
 * virtually, so each start, even while running, emits one more particle per one-shot system.
 */
#include "combat/BaseComboVFX.h"

#include "engine/core/Reflect.h"
#include "engine/render/ParticleSystem.h"

void BaseComboVFX::describe(vg::TypeBuilder<BaseComboVFX>& b) {
  b.inherit<BaseParticlesVFX>();
  b.field("DebugLog_BaseComboVFX", &BaseComboVFX::DebugLog_BaseComboVFX)
      .field("OneshotParticles", &BaseComboVFX::OneshotParticles);
}
VG_REGISTER(BaseComboVFX, "BaseComboVFX")

void BaseComboVFX::ActivateFX() {
  BaseParticlesVFX::ActivateFX();
  for (auto& ps : OneshotParticles)
    if (ps) ps->emit(1);
}
