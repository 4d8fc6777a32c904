/*
 * Turns the colliders inside an area into a list of entities and hurts them at intervals.
 * Activation and trigger events feed AddEntity, which counts colliders per entity; trigger exits
 * count them down again. fixedUpdate decides when a tick is due, and Tick deals the damage and
 * then drops the dead. entityColliders and the per-entity counts must change together.
 */
#include "combat/DamageOverTimeArea.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "npc/BodyPartDamageReciever.h"
#include "player/HitEntity.h"

void DamageOverTimeArea::describe(vg::TypeBuilder<DamageOverTimeArea>& b) {
  b.inherit<EffectGrowingArea>();
  b.field("DebugLog_DoTArea", &DamageOverTimeArea::DebugLog_DoTArea)
      .field("TicPeriod", &DamageOverTimeArea::TicPeriod)
      .field("DamagePerTic", &DamageOverTimeArea::DamagePerTic)
      .field("DamageType", &DamageOverTimeArea::DamageType);
}
VG_REGISTER(DamageOverTimeArea, "DamageOverTimeArea")

HitEntity* DamageOverTimeArea::EntityOf(vg::Collider& c) {
  HitEntity* e = c.object().getComponent<HitEntity>();
  // A body part stands for the entity it reroutes to, so a body with many parts is hurt once per
  // tick and not once per part. Without a target the part counts as itself.
  if (auto* part = dynamic_cast<BodyPartDamageReciever*>(e))
    if (HitEntity* owner = part->RerouteEntity.get()) return owner;
  return e;
}

bool DamageOverTimeArea::Lists(const HitEntity* e) const {
  return std::any_of(affectedHitEntities.begin(), affectedHitEntities.end(),
                     [e](const Listed& l) { return l.entity.get() == e; });
}

void DamageOverTimeArea::AddEntity(vg::Collider& c) {
  HitEntity* e = EntityOf(c);
  if (!e) return;
  for (const auto& ignored : ignoreHitEntities)
    if (ignored.get() == e) return;
  // Activation and the trigger's own enter both report a collider already inside.
  if (std::find(entityColliders.begin(), entityColliders.end(), &c) != entityColliders.end())
    return;
  entityColliders.push_back(&c);
  for (Listed& l : affectedHitEntities)
    if (l.entity.get() == e) {
      // Two colliders of one entity give a count of 2; the first exit leaves 1 and the entity
      // stays listed, the second removes it.
      ++l.colliders;
      return;
    }
  affectedHitEntities.push_back({vg::Ref<HitEntity>(e), 1});
}

void DamageOverTimeArea::Activate() {
  if (IsActive()) return;
  // Cleared before the base activates, because trigger events fill the same lists.
  affectedHitEntities.clear();
  entityColliders.clear();
  EffectGrowingArea::Activate();
  for (vg::Collider* c : affectedColliders) AddEntity(*c);
  // The first tick comes one TicPeriod after activation: with a period of 1, an area started at 10
  // first hurts at the first step from 11 on.
  lastTicTime = vg::Time::time();
}

void DamageOverTimeArea::Deactivate() {
  EffectGrowingArea::Deactivate();
  affectedHitEntities.clear();
  entityColliders.clear();
}

void DamageOverTimeArea::onTriggerEnter(vg::Collider& other) {
  EffectGrowingArea::onTriggerEnter(other);
  AddEntity(other);
}

void DamageOverTimeArea::onTriggerExit(vg::Collider& other) {
  EffectGrowingArea::onTriggerExit(other);
  auto counted = std::find(entityColliders.begin(), entityColliders.end(), &other);
  // Colliders that were never counted, or were already dropped with a dead entity, must not lower
  // a count.
  if (counted == entityColliders.end()) return;
  entityColliders.erase(counted);
  HitEntity* e = EntityOf(other);
  if (!e) return;
  auto it = std::find_if(affectedHitEntities.begin(), affectedHitEntities.end(),
                         [e](const Listed& l) { return l.entity.get() == e; });
  if (it != affectedHitEntities.end() && --it->colliders <= 0) affectedHitEntities.erase(it);
}

void DamageOverTimeArea::SetIgnorable(std::span<HitEntity* const> entities) {
  // Replaces the earlier list. It is consulted only when a collider is added, so entities already
  // listed stay listed.
  ignoreHitEntities.clear();
  for (HitEntity* e : entities) ignoreHitEntities.emplace_back(e);
}

void DamageOverTimeArea::fixedUpdate() {
  EffectGrowingArea::fixedUpdate();
  // The base step may have just ended the area.
  if (!IsActive()) return;
  if (TicPeriod > 0.0f && vg::Time::time() - lastTicTime < TicPeriod) return;
  Tick();
}

void DamageOverTimeArea::Tick() {
  lastTicTime = vg::Time::time();
  // A hit may send the victim back to its pool, and its trigger exits edit the
  // list: hurt a copy.
  ticking.clear();
  for (const Listed& l : affectedHitEntities) ticking.push_back(l.entity);
  for (const auto& ref : ticking) {
    HitEntity* e = ref.get();
    // An earlier hit in this same tick may have destroyed or disabled this victim.
    if (!e || !e->isActiveAndEnabled()) continue;
    e->OnHit(DamageType, areaInitiator.get(), DamagePerTic, vg::Vec3::zero(), vg::Vec3::zero(),
             0.0f);
  }
  for (auto it = affectedHitEntities.begin(); it != affectedHitEntities.end();) {
    const HitEntity* e = it->entity.get();
    if (e && !e->Dead) {
      ++it;
      continue;
    }
    // The dead entity's colliders go with it, so their later exits are ignored and a fresh entry
    // is counted from 1.
    std::erase_if(entityColliders, [e](vg::Collider* c) { return EntityOf(*c) == e; });
    it = affectedHitEntities.erase(it);
  }
}
