#pragma once
// Keeps its particle system moving while the game is (nearly) paused: below a
// time scale of 0.01 it advances the system, children included, by the
// unscaled frame time.
#include "engine/core/Component.h"

namespace vg {
class ParticleSystem;
}

class UnscaledTimeParticle : public vg::Component {
  VG_TYPE(UnscaledTimeParticle)
 public:
  static constexpr float PausedScale = 0.01f;

  void onEnable() override;
  void update() override;

 private:
  vg::Ref<vg::ParticleSystem> m_ParticleSystem;
};
