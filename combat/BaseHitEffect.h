#pragma once
// The scene's single emitter of one kind of hit: the damage core moves it to
// the hit position and fires it. Each particle system bursts countEmit
// particles there and the hit sound plays at the point. It registers itself
// for its kind at creation; a later emitter of the kind replaces an earlier.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "player/HitEffectType.h"
#include "player/IHitEffect.h"

namespace vg {
class ParticleSystem;
}

class BaseHitEffect : public vg::Component, public IHitEffect {
  VG_TYPE(BaseHitEffect)
 public:
  std::vector<vg::Ref<vg::ParticleSystem>> m_Particles;  // the systems under it when empty
  int countEmit = 1;                                     // particles per system per hit
  std::string HitSound = "Hit";                          // resources/Audio clip; empty: silent
  float HitSoundVolume = 1.0f;                           // times the game-sound volume

  void awake() override;
  void onDestroy() override;

  virtual void Emit(vg::Vec3 pos);
  void Play(vg::Vec3 hitPos) override { Emit(hitPos); }

  virtual HitEffectType Kind() const = 0;
  const std::vector<vg::Ref<vg::ParticleSystem>>& Emmiters() const { return emmiters; }

 protected:
  std::vector<vg::Ref<vg::ParticleSystem>> emmiters;  // the particle systems under it

 private:
  vg::AudioClipPtr hitClip_;
};
