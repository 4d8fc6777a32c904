/*
 * Passes hits on one body part to RerouteEntity, and keeps no damage on the part itself.
 */
#include "npc/BodyPartDamageReciever.h"

#include "engine/core/Reflect.h"

void BodyPartDamageReciever::describe(vg::TypeBuilder<BodyPartDamageReciever>& b) {
  b.inherit<HitEntity>();
  b.field("RerouteEntity", &BodyPartDamageReciever::RerouteEntity)
      .field("DamageCounter", &BodyPartDamageReciever::DamageCounter);
}
VG_REGISTER(BodyPartDamageReciever, "BodyPartDamageReciever")

void BodyPartDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage,
                                   vg::Vec3 hitPos, vg::Vec3 hitVector, float defenceReduction) {
  HitEntity* target = RerouteEntity.get();
  // A part rerouted to itself would call itself without end.
  if (!target || target == this) return;
  // With DamageCounter 2, a shot of 10 arrives as 20 and a punch of 10 as 10.
  const float counter = damageType == DamageType::MeleeHit ? 1.0f : DamageCounter;
  target->OnHit(damageType, owner, damage * counter, hitPos, hitVector, defenceReduction);
}
