#pragma once
// A shot flash: the weapon moves it to the muzzle and turns it along the
// shot; the particle systems under it make the flash by their own settings.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace vg {
class ParticleSystem;
}

class GunSFX : public vg::Component {
  VG_TYPE(GunSFX)
 public:
  void awake() override;

  void Emit(vg::Vec3 pos, vg::Vec3 direction);

  const std::vector<vg::Ref<vg::ParticleSystem>>& Emmiters() const { return emmiters; }

 private:
  std::vector<vg::Ref<vg::ParticleSystem>> emmiters;
};
