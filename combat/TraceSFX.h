#pragma once
// The scene's one bullet-trace emitter: a shot places it at the muzzle facing
// the shot and each of its particle systems sends off one streak.
#include "combat/SceneEmitterSFX.h"

class TraceSFX : public SceneEmitterSFX<TraceSFX> {
  VG_TYPE(TraceSFX)
 public:
  using SceneEmitterSFX<TraceSFX>::Emit;
  void Emit(const vg::Transform& muzzle, vg::Vec3 direction);
};
