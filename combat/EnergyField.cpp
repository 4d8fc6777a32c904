/*
 * Turns trigger and solid contacts into the same energy hit. Both callbacks pass the touched
 * object to Zap, which acts only if that object itself carries a HitEntity.
 */
#include "combat/EnergyField.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "player/HitEntity.h"

void EnergyField::describe(vg::TypeBuilder<EnergyField>&) {}
VG_REGISTER(EnergyField, "EnergyField")

void EnergyField::Zap(vg::SceneObject* object) {
  HitEntity* e = object ? object->getComponent<HitEntity>() : nullptr;
  if (!e) return;
  // Scales with the health left, so 40 health takes 80 damage; no initiator is named.
  e->OnHit(DamageType::Energy, nullptr, 2.0f * e->Health.Current, vg::Vec3::zero(),
           vg::Vec3::zero(), 0.0f);
}

void EnergyField::onTriggerEnter(vg::Collider& other) {
  Zap(&other.object());
}

void EnergyField::onCollisionEnter(const vg::Collision& collision) {
  Zap(collision.object);
}
