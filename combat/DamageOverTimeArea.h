#pragma once
// A growing area that hurts every entity inside it each TicPeriod seconds
// (<= 0: every physics step). An entity with several colliders inside is
// listed once and leaves the list when the last of them leaves.
#include <span>
#include <vector>

#include "combat/EffectGrowingArea.h"
#include "player/DamageType.h"

class HitEntity;

class DamageOverTimeArea : public EffectGrowingArea {
  VG_TYPE(DamageOverTimeArea)
 public:
  bool DebugLog_DoTArea = false;
  float TicPeriod = 1.0f;  // seconds; <= 0: one tick per physics step
  float DamagePerTic = 100.0f;
  ::DamageType DamageType = ::DamageType::Instant;

  void fixedUpdate() override;
  void onTriggerEnter(vg::Collider& other) override;
  void onTriggerExit(vg::Collider& other) override;
  void Activate() override;
  using EffectArea::Activate;
  void Deactivate() override;

  void SetIgnorable(std::span<HitEntity* const> entities);
  using EffectArea::SetIgnorable;

  int AffectedCount() const { return static_cast<int>(affectedHitEntities.size()); }
  bool Lists(const HitEntity* e) const;

 private:
  struct Listed {
    vg::Ref<HitEntity> entity;
    int colliders = 0;  // of its colliders inside
  };
  static HitEntity* EntityOf(vg::Collider& c);
  void AddEntity(vg::Collider& c);
  void Tick();

  std::vector<Listed> affectedHitEntities;
  std::vector<vg::Collider*> entityColliders;  // the colliders counted in the list
  std::vector<vg::Ref<HitEntity>> ignoreHitEntities;
  std::vector<vg::Ref<HitEntity>> ticking;  // this tick's victims, reused
  float lastTicTime = 0.0f;
};
