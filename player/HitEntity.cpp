/*
 * Turns hits into health loss and runs an entity's life cycle. OnHit reduces the damage by
 * Defence, lowers Health and calls OnDie at zero; Die is itself a hit and takes the same path.
 * OnDie sets Dead, then tells the registry, the DiedEvent listeners and the kill listener.
 * Initialization and Resurrect clear Dead and register the entity again.
 */
#include "player/HitEntity.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "player/IEntityRegistry.h"
#include "player/IHitEffect.h"
#include "player/INpcKilledListener.h"

void HitEntity::describe(vg::TypeBuilder<HitEntity>& b) {
  b.field("Faction", &HitEntity::Faction)
      .field("MainCollider", &HitEntity::MainCollider)
      .field("HitEffect", &HitEntity::HitEffect)
      .field("Immortal", &HitEntity::Immortal)
      .field("LastHitVector", &HitEntity::LastHitVector)
      .field("LastDamage", &HitEntity::LastDamage)
      .field("LastHitOwner", &HitEntity::LastHitOwner)
      .field("LastDamageType", &HitEntity::LastDamageType)
      .field("IsInWater", &HitEntity::IsInWater)
      .field("Health", &HitEntity::Health)
      .field("Dead", &HitEntity::Dead)
      .field("KilledByAbillity", &HitEntity::KilledByAbillity)
      .field("Defence", &HitEntity::Defence)
      .field("ExperienceForAKill", &HitEntity::ExperienceForAKill)
      .field("NpcShootVectorOffset", &HitEntity::NpcShootVectorOffset)
      .field("IsDebug", &HitEntity::IsDebug);
  // Die is overloaded, so the cast has to pick the version without arguments.
  b.method("OnDieEventCaller", &HitEntity::OnDieEventCaller)
      .method("Resurrect", &HitEntity::Resurrect)
      .method("Die", static_cast<void (HitEntity::*)()>(&HitEntity::Die));
}
VG_REGISTER(HitEntity, "HitEntity")

void HitEntity::awake() {
  Defence.Init(10);
}

void HitEntity::Initialization(bool setUpHealth) {
  Dead = false;
  // A reused entity must not report its death to the owners of an earlier life.
  DiedEvent.clear();
  if (setUpHealth) Health.Setup();
  if (auto* registry = IEntityRegistry::Current()) registry->Register(*this);
  LastDamageType = DamageType::Instant;
}

// Unlike Initialization, this keeps the listeners of DiedEvent.
void HitEntity::Resurrect() {
  if (!Dead) return;
  Health.Setup();
  Dead = false;
  if (auto* registry = IEntityRegistry::Current()) registry->Register(*this);
  ResurrectedEvent();
}

void HitEntity::Die() {
  Die(nullptr);
}

void HitEntity::Die(HitEntity* lastHitOwner) {
  // Twice the health, so no defence short of full absorption keeps it alive.
  OnHit(DamageType::Instant, lastHitOwner, 2.0f * Health.Current, vg::Vec3::zero(),
        vg::Vec3::zero(), 0.0f);
}

void HitEntity::OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
                      vg::Vec3 hitVector, float defenceReduction) {
  if (Dead) return;
  const float m = Defence.GetValue(damageType);
  LastHitVector = hitVector;
  // Recorded before OnDie can run, which hands LastHitOwner to the kill listener.
  LastHitOwner = owner;
  // The absorbed share is the multiplier less the reduction, but not below 0. For 100 damage and a
  // multiplier of 0.5, a reduction of 0.2 absorbs 0.3 and leaves 70; a reduction of 0.6 leaves all
  // 100.
  damage -= damage * (defenceReduction >= m ? 0.0f : m - defenceReduction);
  // A hit never heals, whatever its caller computed.
  damage = std::max(0.0f, damage);
  LastDamage = damage;
  LastDamageType = damageType;
  if (!Immortal) {
    Health.Change(-damage);
    OnHitEvent(owner);
    // Death comes before DamageEvent, so its listeners can find the entity already Dead.
    if (Health.Current <= 0.0f) OnDie();
    DamageEvent(damage, owner);
  }
  SpecifficEffect(hitPos);
}

void HitEntity::SpecifficEffect(vg::Vec3 hitPos) {
  if (auto* effect = IHitEffect::Current(HitEffect)) effect->Play(hitPos);
}

bool HitEntity::OnHealthPickUp(float hp) {
  if (!Dead && Health.Current < Health.Max) Health.Change(hp);
  return false;
}

void HitEntity::OnDieEventCaller() {
  OnDie();
}

void HitEntity::OnDie() {
  if (Dead) return;
  // Set before the callbacks, so a nested OnDie or OnHit returns at its own check.
  Dead = true;
  if (auto* registry = IEntityRegistry::Current()) registry->OnDeath(*this);
  DiedEvent();
  if (auto* hub = INpcKilledListener::Current())
    hub->NpcKilledEvent(transform().position(), Faction, *this, LastHitOwner.get());
}

// Each component scales one of the body's axes, so an offset of (0, 0, 1) lies one unit ahead
// whichever way the body faces.
vg::Vec3 HitEntity::NPCShootVectorOffset() const {
  const auto& t = transform();
  return t.right() * NpcShootVectorOffset.x + t.up() * NpcShootVectorOffset.y +
         t.forward() * NpcShootVectorOffset.z;
}
