#pragma once
// The scene's explosion flash and sound: Emit plays the sound at the point
// (a custom clip, else the Explosion sound kind) and drops a pooled instance
// of the effect template there for PrefabDestructTime seconds.
#include <string>

#include "combat/SceneEmitterSFX.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/TemplateRef.h"

class ExplosionSFX : public SceneEmitterSFX<ExplosionSFX> {
  VG_TYPE(ExplosionSFX)
 public:
  float PrefabDestructTime = 3.0f;  // seconds the effect instance stays

  vg::TemplateRef ExplosionPrefab;  // the last effect template asked for

  void Emit(vg::Vec3 pos, const vg::TemplateRef& prefub);
  void Emit(vg::Vec3 pos, const vg::TemplateRef& prefub, const vg::AudioClipPtr& customSound,
            float customVolume);
};
