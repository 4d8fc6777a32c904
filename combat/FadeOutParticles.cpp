/*
 * Runs two countdowns one after the other, the delay and then the fade progress. onEnable reloads
 * both, so each enabling starts over.
 */
#include "combat/FadeOutParticles.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

void FadeOutParticles::describe(vg::TypeBuilder<FadeOutParticles>& b) {
  b.field("DelayBeforeFade", &FadeOutParticles::DelayBeforeFade)
      .field("StartedFadeProgress", &FadeOutParticles::StartedFadeProgress)
      .field("minEmission", &FadeOutParticles::minEmission)
      .field("maxEmission", &FadeOutParticles::maxEmission);
}
VG_REGISTER(FadeOutParticles, "FadeOutParticles")

void FadeOutParticles::awake() {
  emitter = object().getComponent<vg::ParticleSystem>();
}

void FadeOutParticles::onEnable() {
  delayTimer = DelayBeforeFade;
  fadeOutProgress = StartedFadeProgress;
}

void FadeOutParticles::update() {
  const float dt = vg::Time::deltaTime();
  // One value moves per frame: time left over from the delay is not carried into the fade. Either
  // may end just below 0, as 0.01 less 0.02 leaves -0.01.
  if (delayTimer > 0.0f)
    delayTimer -= dt;
  else if (fadeOutProgress > 0.0f)
    fadeOutProgress -= dt;
}
