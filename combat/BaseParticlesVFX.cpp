/*
 * Plays a list of particle systems for the length of a timed effect. StartEffect and StopEffect
 * first update the timer state in BaseFX, then call the virtual ActivateFX or DeactivateFX, so a
 * subclass can add to what is shown without touching the timing.
 */
#include "combat/BaseParticlesVFX.h"

#include "engine/core/Reflect.h"
#include "engine/render/ParticleSystem.h"

void BaseParticlesVFX::describe(vg::TypeBuilder<BaseParticlesVFX>& b) {
  b.inherit<BaseFX>();
  b.field("DebugLog_BaseParticlesVFX", &BaseParticlesVFX::DebugLog_BaseParticlesVFX)
      .field("ParticleEffects", &BaseParticlesVFX::ParticleEffects);
}
VG_REGISTER(BaseParticlesVFX, "BaseParticlesVFX")

void BaseParticlesVFX::StartEffect() {
  BaseFX::StartEffect();
  ActivateFX();
}

void BaseParticlesVFX::StopEffect() {
  BaseFX::StopEffect();
  DeactivateFX();
}

void BaseParticlesVFX::ActivateFX() {
  for (auto& ps : ParticleEffects)
    if (ps) ps->play();
}

void BaseParticlesVFX::DeactivateFX() {
  for (auto& ps : ParticleEffects)
    if (ps) ps->stop();
}
