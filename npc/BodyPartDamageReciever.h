#pragma once
// One collider of a body that takes hits for the body's own status, scaled
// for the part (melee hits count once whatever the part).
#include "engine/core/Object.h"
#include "player/HitEntity.h"

class BodyPartDamageReciever : public HitEntity {
  VG_TYPE(BodyPartDamageReciever)
 public:
  vg::Ref<HitEntity> RerouteEntity;
  float DamageCounter = 1.0f;

  void OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
             vg::Vec3 hitVector, float defenceReduction) override;
};
