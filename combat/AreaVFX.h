#pragma once
// An effect area's visual: particle systems scaled to the area's radius,
// which follows a sample collider or grows by GrowPerSecond between
// MinRadius and MaxRadius. Active from its start on, until stopped.
#include <vector>

#include "combat/BaseFX.h"
#include "engine/math/Vec3.h"

namespace vg {
class ParticleSystem;
class SphereCollider;
}  // namespace vg

class AreaVFX : public BaseFX {
  VG_TYPE(AreaVFX)
 public:
  bool DebugLog_AreaVFX = false;
  std::vector<vg::Ref<vg::SceneObject>> GameObjects;  // carry the particle systems to scale
  vg::Vec3 ScaleMultiplier = vg::Vec3::one();         // a 0 component keeps scale 1 on that axis
  vg::Ref<vg::SphereCollider> SampleCollider;         // optional; its radius is followed
  float MinRadius = 1.0f;
  float MaxRadius = 1.0f;
  float GrowPerSecond = 0.0f;
  bool StartFromMin = true;

  void start() override;
  void fixedUpdate() override;

  void ActivateFX() override;
  void DeactivateFX() override;

  void SetAreaRadius(float radius);
  void StopParticleSystems();
  void StopAndClearParticleSystems();

  float CurrentRadius() const { return currRadius; }

 private:
  void AutoChangeSize();
  float SampleRadius() const;

  std::vector<vg::Ref<vg::ParticleSystem>> particleSystems;
  float defaultRadius = 1.0f;
  float currRadius = 1.0f;
};
