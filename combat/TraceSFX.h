#pragma once
// The scene's one bullet-trace emitter: its particle systems (found among the
// children when none are listed) burst where WeaponManager places it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class ParticleSystem;
}

class TraceSFX : public vg::Component {
  VG_TYPE(TraceSFX)
 public:
  std::vector<vg::Ref<vg::ParticleSystem>> emmiters;

  void awake() override;
  void onDestroy() override;

  // The live one, or null.
  static TraceSFX* Instance() { return instance_; }
  // One trace from where the emitter stands, along its forward axis.
  void Emit(int count = 1);

 private:
  inline static TraceSFX* instance_ = nullptr;
};
