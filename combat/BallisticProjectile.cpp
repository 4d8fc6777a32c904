/*
 * Takes a pooled explosive projectile from launch to explosion. Init begins the flight, works out
 * this flight's explosion values and hangs the smoke trail on the object. A collision or the end
 * of the lifetime leads to onHit, which sets off the explosion and then calls DeInit to end the
 * flight and return the object to the pool. The trail is let go by a callback registered with the
 * pool for that return.
 */
#include "combat/BallisticProjectile.h"

#include "combat/Explosion.h"
#include "core/PoolManager.h"
#include "economy/StatsManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "player/HitEntity.h"
#include "player/Player.h"

void BallisticProjectile::describe(vg::TypeBuilder<BallisticProjectile>& b) {
  b.inherit<Projectile>();
  b.field("DetachedTrail", &BallisticProjectile::DetachedTrail)
      .field("DetachedTrailLifeTime", &BallisticProjectile::DetachedTrailLifeTime);
}
VG_REGISTER(BallisticProjectile, "BallisticProjectile")

void BallisticProjectile::Init(HitEntity* owner) {
  // An explosion that pushes but hurts nobody; the template's direct-hit damage.
  Init(owner, 0.0f, TemplateValue, DamageType::Explosion, 0.0f);
}

void BallisticProjectile::Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                               DamageType damageType, float damageReduction) {
  if (!BeginFlight(owner, explosionMaxDamage, projectileDamage, damageType, damageReduction)) {
    // A flight that cannot begin goes straight back, before a trail or its return callback is
    // attached.
    ReturnToPool();
    return;
  }
  // Both values start again from unscaled ones on each launch, so a player's multipliers do not
  // pile up when the object is reused: 200 damage at 1.5 gives 300 each time. Other owners keep
  // the unscaled values.
  finalExplosionDamage = flightExplosionDamage;
  finalExplosionForce = ExplosionForce;
  if (auto* hero = dynamic_cast<Player*>(owner); hero && hero->Stats()) {
    finalExplosionDamage *= hero->Stats()->GetPlayerStat(StatsList::ExplosionDamageMult);
    finalExplosionForce *= hero->Stats()->GetPlayerStat(StatsList::ExplosionForceMult);
  }
  SetTrailActive(true);
  AttachDetachedTrail();
}

void BallisticProjectile::AttachDetachedTrail() {
  vg::SceneObject* prefab = DetachedTrail.get();
  if (!prefab || !PoolManager::Exists()) return;
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* smoke =
      pool.GetFromPool(*prefab, transform().position(), transform().rotation());
  if (!smoke) return;
  smoke->transform().setParent(&transform(), false);
  smoke->transform().setLocalPosition(vg::Vec3::zero());
  smoke->transform().setLocalRotation(vg::Quat::identity());
  if (auto* ps = smoke->getComponent<vg::ParticleSystem>()) {
    // A pooled trail may have served an earlier rocket, so its particle system is restarted.
    ps->stop(true);
    ps->play();
  }
  vg::Ref<vg::SceneObject> held(smoke);
  // Copied into the callback, which therefore needs nothing from the projectile's own fields when
  // it runs.
  const float linger = DetachedTrailLifeTime;
  // The smoke stays behind when the rocket goes back, and leaves later.
  pool.AddBeforeReturnEvent(&object(), PoolManager::PoolEvent([held, linger](vg::SceneObject&) {
    vg::SceneObject* s = held.get();
    if (!s || !PoolManager::Exists()) return;
    s->transform().setParent(nullptr, true);
    if (auto* ps = s->getComponent<vg::ParticleSystem>()) ps->stop(false);
    PoolManager::Instance().ReturnToPoolWithDelay(s, linger);
  }));
}

void BallisticProjectile::fixedUpdate() {
  if (LifeTimeOver()) onHit();
}

void BallisticProjectile::onCollisionEnter(const vg::Collision& collision) {
  if (!inFlight) return;
  OnContact(collision);
}

void BallisticProjectile::OnContact(const vg::Collision& collision) {
  HitEntity* owner = currentOwner.get();
  if (HitEntity* touched = Touched(collision)) {
    // The test compares factions, so a contact between a Player owner and a Player target neither
    // hurts nor explodes, and the flight goes on. Contact with something that is no HitEntity
    // skips this block and explodes.
    if (owner && touched->Faction == Game::Factions::Faction::Player &&
        owner->Faction == Game::Factions::Faction::Player)
      return;  // the hero's own rocket passes him
    HitTouched(*touched, collision, flightDamageType, flightDefenceIgnorance);
  }
  onHit();
}

void BallisticProjectile::onHit() {
  // Contact and lifetime can both lead here; the flag keeps a projectile that is no longer flying
  // from exploding again.
  if (!inFlight) return;
  if (Explosion* blast = TakeExplosion())
    blast->Init(currentOwner.get(), finalExplosionDamage, ExplosionRange, finalExplosionForce);
  DeInit();
}

void BallisticProjectile::DeInit() {
  EndFlight();
  ReturnToPool();
}
