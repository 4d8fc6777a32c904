#pragma once
// The scene's extra water spray emitter: Emit only moves it to the point; its
// particle systems play by their own settings.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace vg {
class ParticleSystem;
}

class WaterSpraySFX : public vg::Component {
  VG_TYPE(WaterSpraySFX)
 public:
  static WaterSpraySFX* Instance();

  void awake() override;
  void onDestroy() override;

  void Emit(vg::Vec3 pos);

  const std::vector<vg::Ref<vg::ParticleSystem>>& Emmiters() const { return emmiters; }

 private:
  std::vector<vg::Ref<vg::ParticleSystem>> emmiters;
  static inline vg::Ref<WaterSpraySFX> instance_;
};
