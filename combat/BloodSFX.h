#pragma once
// The scene's extra blood emitter: it moves to the point and drops one of its
// blood templates there, taken from the pool and given back after
// DestructPrefabTime seconds.
#include <vector>

#include "combat/SceneEmitterSFX.h"
#include "engine/core/TemplateRef.h"

class BloodSFX : public SceneEmitterSFX<BloodSFX> {
  VG_TYPE(BloodSFX)
 public:
  static constexpr float DestructPrefabTime = 5.0f;  // seconds

  std::vector<vg::TemplateRef> BloodSFXPrefabs;

  void Emit(vg::Vec3 pos);
};
