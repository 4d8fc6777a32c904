/*
 * Turns a trigger pull into a thrown projectile or an immediate blast. The Attack overloads pass
 * through PrepareAttack, which checks the state and spends the round, then work out an aim point
 * and hand it to Launch. The camera version can choose PointBlankHit instead when the ray ends
 * very close. The homing versions skip the throw and give a HomingProjectile its target through
 * Init. Projectiles and explosions come from PoolManager, so one without the expected component is
 * put back.
 */
#include "combat/RangeWeaponProjectile.h"

#include <string>

#include "combat/Explosion.h"
#include "combat/HomingProjectile.h"
#include "combat/Projectile.h"
#include "combat/TargetManager.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "player/CastResult.h"
#include "player/HitEntity.h"

void RangeWeaponProjectile::describe(vg::TypeBuilder<RangeWeaponProjectile>& b) {
  b.inherit<RangedWeapon>();
  b.field("Projectile", &RangeWeaponProjectile::Projectile)
      .field("ProjectileSpeedRate", &RangeWeaponProjectile::ProjectileSpeedRate)
      .field("CurveRate", &RangeWeaponProjectile::CurveRate)
      .field("BaseRigidbody", &RangeWeaponProjectile::BaseRigidbody);
}
VG_REGISTER(RangeWeaponProjectile, "RangeWeaponProjectile")

vg::Vec3 RangeWeaponProjectile::InheritedVelocity() const {
  const vg::Rigidbody* carrier = BaseRigidbody.get();
  return carrier ? carrier->velocity() : vg::Vec3::zero();
}

::Projectile* RangeWeaponProjectile::TakeProjectile() {
  // The member Projectile hides the class of that name inside this class, hence the leading ::
  // wherever the type is meant.
  vg::SceneObject* prefab = Projectile.get();
  if (!prefab || !PoolManager::Exists()) {
    vg::log::error("RangeWeaponProjectile " + object().name() + ": projectile template \"" +
                       Projectile.name + "\" not found",
                   &object());
    return nullptr;
  }
  PoolManager& pool = PoolManager::Instance();
  const vg::Transform& muzzle = MuzzleTransform();
  vg::SceneObject* shot = pool.GetFromPool(*prefab, muzzle.position(), muzzle.rotation());
  if (!shot) return nullptr;
  auto* projectile = shot->getComponent<::Projectile>();
  if (!projectile) {
    vg::log::error("RangeWeaponProjectile " + object().name() + ": template \"" + Projectile.name +
                       "\" has no Projectile",
                   &object());
    pool.ReturnToPool(shot);
  }
  return projectile;
}

void RangeWeaponProjectile::Launch(HitEntity* owner, vg::Vec3 aimPoint, vg::Vec3 direction) {
  ::Projectile* projectile = TakeProjectile();
  if (!projectile) return;
  const vg::Transform& muzzle = MuzzleTransform();
  // The throw runs from the muzzle to the aim point, not along the camera ray, so the two meet at
  // the target although they start apart.
  vg::Vec3 v = aimPoint - muzzle.position();
  // An aim point behind the muzzle would throw the shot backwards, and one on the muzzle has no
  // direction to normalise; both use the given direction.
  if (vg::dot(v, muzzle.forward()) < 0.0f || v.sqrLength() < 1e-8f) v = direction;
  // The lift is added after normalising, so it also adds speed: at rate 50 and CurveRate 0.2 a
  // level shot gets 50 m/s forward and 10 m/s up, about 51 in total. VelocityChange makes the
  // result independent of the body's mass.
  if (auto* body = projectile->object().getComponent<vg::Rigidbody>())
    body->addForce(
        (v.normalized() + vg::Vec3::up() * CurveRate) * ProjectileSpeedRate + InheritedVelocity(),
        vg::ForceMode::VelocityChange);
  // -1: the template's explosion damage.
  projectile->Init(owner, ::Projectile::TemplateValue, Damage, WeaponDamageType, DefenceIgnorence);
}

// Reads damages and range straight from the template, so no projectile leaves the pool. A null
// victim, such as a wall, skips the direct hit but still gets the blast.
void RangeWeaponProjectile::PointBlankHit(HitEntity* owner, HitEntity* victim, vg::Vec3 aimPoint,
                                          vg::Vec3 direction) {
  vg::SceneObject* prefab = Projectile.get();
  const ::Projectile* data = prefab ? prefab->getComponent<::Projectile>() : nullptr;
  if (!data) return;
  if (victim)
    victim->OnHit(data->HitDamageType, owner, data->ProjectileDamage, aimPoint, direction, 0.0f);
  vg::SceneObject* blastPrefab = data->ExplosionPrefab.get();
  if (!blastPrefab || !PoolManager::Exists()) return;
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* blast = pool.GetFromPool(*blastPrefab, aimPoint, vg::Quat::identity());
  if (!blast) return;
  if (auto* explosion = blast->getComponent<Explosion>())
    explosion->Init(owner, data->ExplosionDamage, data->ExplosionRange, data->ExplosionForce);
  else
    pool.ReturnToPool(blast);
}

void RangeWeaponProjectile::Attack(HitEntity* owner) {
  if (!PrepareAttack()) return;
  TargetManager* aim = TargetManager::Instance();
  if (!aim) return;
  vg::Vec3 direction = vg::Vec3::zero();
  const CastResult& result = aim->ShootFromCamera(owner, GetScatterVector(), direction,
                                                  AttackDistance, &MuzzleTransform(), true);
  const bool hit = result.TargetObject.get() != nullptr;
  vg::Vec3 aimPoint = result.HitPosition;
  // A miss has no hit point to aim at, so one is set 100 m along the ray. It is measured from the
  // camera, where the ray began, and from the muzzle only when there is no camera.
  if (!hit) {
    const vg::Camera* cam = aim->camera.get();
    const vg::Vec3 from = cam ? cam->transform().position() : MuzzleTransform().position();
    aimPoint = from + direction * MissDistance;
  }
  LastHitDirectionVector = direction;
  LastHitPosition = aimPoint;
  // A wall 0.6 m away sets off the blast at once, while one at exactly 1 m gets a real projectile.
  // The hit test comes first because a miss has no distance worth comparing.
  if (hit && result.RayLength < PointBlank)
    PointBlankHit(owner, result.HitEntity.get(), aimPoint, direction);
  else
    Launch(owner, aimPoint, direction);
  OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::Attack(HitEntity* owner, vg::Vec3 direction) {
  if (!PrepareAttack()) return;
  // A near-zero direction cannot be normalised, so the shot then follows the muzzle.
  const vg::Vec3 d =
      direction.sqrLength() > 1e-8f ? direction.normalized() : MuzzleTransform().forward();
  Launch(owner, MuzzleTransform().position() + d * MissDistance, d);
  OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::Attack(HitEntity* owner, HitEntity* victim) {
  // Checked before the other overload runs, so a missing victim costs no round.
  if (!victim) return;
  const vg::Vec3 aimPoint = victim->transform().position() + victim->NPCShootVectorOffset();
  // The offset can be passed at full length because the direction overload normalises it.
  Attack(owner, aimPoint - MuzzleTransform().position());
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, vg::Vec3 targetPosition) {
  if (!PrepareAttack()) return;
  if (::Projectile* p = TakeProjectile()) {
    // Only a HomingProjectile has the Init that takes a target; it gets no push here.
    if (auto* missile = dynamic_cast<HomingProjectile*>(p))
      missile->Init(targetPosition, owner, ::Projectile::TemplateValue, Damage, WeaponDamageType,
                    DefenceIgnorence);
    else
      p->Init(owner, ::Projectile::TemplateValue, Damage, WeaponDamageType, DefenceIgnorence);
  }
  OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, HitEntity* target) {
  // Shooting at nothing or at oneself is refused before PrepareAttack, so no ammunition is spent.
  if (!target || target == owner) return;
  if (!PrepareAttack()) return;
  if (::Projectile* p = TakeProjectile()) {
    if (auto* missile = dynamic_cast<HomingProjectile*>(p))
      missile->Init(target, owner, ::Projectile::TemplateValue, Damage, WeaponDamageType,
                    DefenceIgnorence);
    else
      p->Init(owner, ::Projectile::TemplateValue, Damage, WeaponDamageType, DefenceIgnorence);
  }
  // Unlike the other attacks here, this one knows its victim when it fires and names it in the
  // alarm.
  OnShootAlarm(owner, target);
}
