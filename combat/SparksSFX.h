#pragma once
// The scene's extra sparks emitter: Emit only moves it to the point; its
// particle systems play by their own settings.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace vg {
class ParticleSystem;
}

class SparksSFX : public vg::Component {
  VG_TYPE(SparksSFX)
 public:
  static SparksSFX* Instance();

  void awake() override;
  void onDestroy() override;

  void Emit(vg::Vec3 pos);

  const std::vector<vg::Ref<vg::ParticleSystem>>& Emmiters() const { return emmiters; }

 private:
  std::vector<vg::Ref<vg::ParticleSystem>> emmiters;
  static inline vg::Ref<SparksSFX> instance_;
};
