/*
 * Advances particle systems by hand while the time scale is below PausedScale and leaves them
 * alone otherwise.
 */
#include "combat/UnscaledTimeParticle.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

void UnscaledTimeParticle::describe(vg::TypeBuilder<UnscaledTimeParticle>& b) {}
VG_REGISTER(UnscaledTimeParticle, "UnscaledTimeParticle")

void UnscaledTimeParticle::onEnable() {
  m_ParticleSystem = object().getComponent<vg::ParticleSystem>();
}

void UnscaledTimeParticle::update() {
  // At a scale of 0.005 the systems are stepped, at 0.01 they are not. Without a particle system
  // on this object, its children are not stepped either.
  if (!m_ParticleSystem || vg::Time::timeScale() >= PausedScale) return;
  const float dt = vg::Time::unscaledDeltaTime();
  for (auto* ps : object().getComponentsInChildren<vg::ParticleSystem>(false)) ps->simulate(dt);
}
