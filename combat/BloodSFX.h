#pragma once
// The scene's extra blood emitter: it moves to the point and drops one of its
// blood templates there, taken from the pool and given back after
// DestructPrefabTime seconds.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"

namespace vg {
class ParticleSystem;
}

class BloodSFX : public vg::Component {
  VG_TYPE(BloodSFX)
 public:
  static constexpr float DestructPrefabTime = 5.0f;  // seconds

  std::vector<vg::TemplateRef> BloodSFXPrefabs;

  static BloodSFX* Instance();

  void awake() override;
  void onDestroy() override;

  void Emit(vg::Vec3 pos);

  const std::vector<vg::Ref<vg::ParticleSystem>>& Emmiters() const { return emmiters; }

 private:
  std::vector<vg::Ref<vg::ParticleSystem>> emmiters;
  static inline vg::Ref<BloodSFX> instance_;
};
