#pragma once
// Counts down a delay after enabling, then a fade progress; nothing reads the
// progress yet.
#include "engine/core/Component.h"

namespace vg {
class ParticleSystem;
}

class FadeOutParticles : public vg::Component {
  VG_TYPE(FadeOutParticles)
 public:
  float DelayBeforeFade = 0.0f;  // seconds
  float StartedFadeProgress = 1.0f;
  float minEmission = 0.0f;  // unused
  float maxEmission = 0.0f;  // unused

  void awake() override;
  void onEnable() override;
  void update() override;

  float FadeOutProgress() const { return fadeOutProgress; }

 private:
  vg::Ref<vg::ParticleSystem> emitter;
  float delayTimer = 0.0f;
  float fadeOutProgress = 0.0f;
};
