#pragma once
// Particle systems switched on and off by an outside state: subclasses hook
// the events that start and stop them, from start until destruction.
#include <vector>

#include "engine/core/Component.h"

namespace vg {
class ParticleSystem;
}

class TriggerableVFX : public vg::Component {
  VG_TYPE(TriggerableVFX)
 public:
  bool ShowDebug = false;
  std::vector<vg::Ref<vg::ParticleSystem>> ParticleSystems;

  void start() override;
  void onDestroy() override;

  virtual void SetTriggerEvent() {}
  virtual void UnsetTriggerEvent() {}

  void StartVFX();
  void StopVFX();
};
