/*
 * Carries the part of a flight that concrete projectiles share, from launch to return to the pool.
 * BeginFlight fixes the damages, stores the owner, switches off collisions with the owner's body
 * and hooks EndFlight to the pool's return event. EndFlight reverses this and stops the body, so a
 * reused object starts without leftovers. Between the two, derived classes use the helpers here to
 * test the lifetime, deal the direct hit and fetch an explosion.
 */
#include "combat/Projectile.h"

#include <string>

#include "combat/Explosion.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "player/HitEntity.h"

void Projectile::describe(vg::TypeBuilder<Projectile>& b) {
  b.field("ExplosionPrefab", &Projectile::ExplosionPrefab)
      .field("Trail", &Projectile::Trail)
      .field("ExplosionRange", &Projectile::ExplosionRange)
      .field("ExplosionDamage", &Projectile::ExplosionDamage)
      .field("ExplosionForce", &Projectile::ExplosionForce)
      .field("ProjectileDamage", &Projectile::ProjectileDamage)
      .field("HitDamageType", &Projectile::HitDamageType)
      .field("DefenceIgnorance", &Projectile::DefenceIgnorance)
      .field("LifeTime", &Projectile::LifeTime);
}
VG_REGISTER(Projectile, "Projectile")

void Projectile::SetTrailActive(bool active) {
  vg::TrailRenderer* trail = Trail.get();
  if (!trail) return;
  // A pooled object jumps to its next muzzle, so old trail points are cleared first; otherwise a
  // streak could join the two places.
  if (active) trail->clear();
  trail->setEnabled(active);
}

const char* Projectile::TemplateName() const {
  if (PoolManager::Exists())
    if (const vg::SceneObject* prefab = PoolManager::Instance().PrefabOf(&object()))
      return prefab->name().c_str();
  return object().name().c_str();
}

bool Projectile::BeginFlight(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                             DamageType damageType, float damageReduction) {
  // A relaunch without a return in between must first restore the old owner's collision pairs,
  // before currentOwner is replaced.
  if (inFlight) EndFlight();
  currentOwner = owner;
  flightDamageType = damageType;
  flightDefenceIgnorance = damageReduction;
  // Only exactly -1 selects the template: with ExplosionDamage 80, passing -1 gives 80, while
  // passing 0 gives a blast without damage.
  flightExplosionDamage =
      explosionMaxDamage == TemplateValue ? ExplosionDamage : explosionMaxDamage;
  flightProjectileDamage = projectileDamage == TemplateValue ? ProjectileDamage : projectileDamage;
  if (!rigidBody) rigidBody = object().getComponent<vg::Rigidbody>();
  if (!rigidBody) {
    vg::log::error(std::string("Projectile ") + TemplateName() +
                       " has no Rigidbody: it cannot fly and goes back to the pool",
                   &object());
    // The failed launch keeps no owner, and inFlight stays false, so LifeTimeOver cannot report
    // it.
    currentOwner.reset();
    return false;
  }
  inFlight = true;
  launchTime = vg::Time::time();
  IgnoreOwner(true);
  // Returned from anywhere, the projectile lets go of its owner's colliders.
  if (PoolManager::Exists())
    PoolManager::Instance().AddBeforeReturnEvent(
        &object(), PoolManager::PoolEvent(this, [this](vg::SceneObject&) { EndFlight(); }));
  return true;
}

bool Projectile::EndFlight() {
  const bool was = inFlight;
  // Calling this twice is harmless: the second call finds no pairs left, clears the same state
  // again and returns false.
  inFlight = false;
  IgnoreOwner(false);
  SetTrailActive(false);
  if (vg::Rigidbody* body = rigidBody.get()) {
    if (!body->isKinematic) {
      body->setVelocity(vg::Vec3::zero());
      body->setAngularVelocity(vg::Vec3::zero());
    }
  }
  currentOwner.reset();
  return was;
}

bool Projectile::LifeTimeOver() const {
  return inFlight && vg::Time::time() - launchTime > LifeTime;
}

// Switching back on works from the remembered pairs, not from the owner's present colliders,
// because the owner may have changed or gone since launch.
void Projectile::IgnoreOwner(bool ignore) {
  if (!ignore) {
    for (auto& [a, b] : ignoredPairs)
      if (a && b) vg::Physics::ignoreCollision(*a, *b, false);
    ignoredPairs.clear();
    return;
  }
  HitEntity* owner = currentOwner.get();
  if (!owner) return;
  // The owner's whole body: a vehicle gun's owner rides on the vehicle's body.
  const vg::Rigidbody* ownerBody = owner->object().getComponentInParent<vg::Rigidbody>();
  std::vector<vg::Collider*> theirs =
      ownerBody ? ownerBody->colliders()
                : owner->object().getComponentsInChildren<vg::Collider>(true);
  const std::vector<vg::Collider*> mine = object().getComponentsInChildren<vg::Collider>(true);
  // Pairs are made collider by collider: three solid ones on the owner and two here give six
  // entries. Triggers are left out, as they do not block movement.
  for (vg::Collider* t : theirs) {
    if (!t || t->isTrigger) continue;
    for (vg::Collider* m : mine) {
      if (!m || m->isTrigger) continue;
      vg::Physics::ignoreCollision(*m, *t, true);
      ignoredPairs.emplace_back(m, t);
    }
  }
}

// Hands over an explosion that is placed but not initialised; owner, damage and range are still
// the caller's to set.
Explosion* Projectile::TakeExplosion() {
  vg::SceneObject* prefab = ExplosionPrefab.get();
  if (!prefab) {
    vg::log::error(std::string("Projectile ") + TemplateName() + ": explosion template \"" +
                       ExplosionPrefab.name + "\" not found",
                   &object());
    return nullptr;
  }
  if (!PoolManager::Exists()) return nullptr;
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* blast = pool.GetFromPool(*prefab, transform().position(), vg::Quat::identity());
  if (!blast) return nullptr;
  auto* explosion = blast->getComponent<Explosion>();
  if (!explosion) {
    vg::log::error(std::string("Projectile ") + TemplateName() + ": template \"" +
                       ExplosionPrefab.name + "\" has no Explosion",
                   &object());
    // The object was already taken out, so it goes back before null is returned.
    pool.ReturnToPool(blast);
  }
  return explosion;
}

void Projectile::ReturnToPool() {
  // Returning can run callbacks that ask for the same return again; the flag makes such a nested
  // call do nothing.
  if (returning) return;
  returning = true;
  if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&object());
  returning = false;
}

HitEntity* Projectile::Touched(const vg::Collision& collision) {
  return collision.object ? collision.object->getComponentInParent<HitEntity>() : nullptr;
}

void Projectile::HitTouched(HitEntity& touched, const vg::Collision& collision,
                            DamageType damageType, float defenceIgnorance) {
  // A collision may come without contact points; then the projectile's own position and a zero
  // normal stand in.
  const bool none = collision.contacts.empty();
  const vg::Vec3 point = none ? transform().position() : collision.contacts.front().point;
  const vg::Vec3 normal = none ? vg::Vec3::zero() : collision.contacts.front().normal;
  touched.OnHit(damageType, currentOwner.get(), flightProjectileDamage, point, normal,
                defenceIgnorance);
}
