#pragma once
// Keeps its object's particle system at hand; the system plays by its own settings.
#include "engine/core/Component.h"

namespace vg {
class ParticleSystem;
}

class EmitOnEnable : public vg::Component {
  VG_TYPE(EmitOnEnable)
 public:
  void awake() override;

  vg::ParticleSystem* Emitter() const { return emitter.get(); }

 private:
  vg::Ref<vg::ParticleSystem> emitter;
};
