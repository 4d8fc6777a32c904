#pragma once
// A launcher: each shot takes a projectile from the pool at the muzzle and
// throws it toward the aim point at ProjectileSpeedRate, lifted by CurveRate
// (grenades arc), plus the carrier's own velocity. Aimed at something closer
// than 1 m, nothing flies: the projectile's hit and explosion happen at once.
#include "combat/RangedWeapon.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"

namespace vg {
class Rigidbody;
}
class Projectile;

class RangeWeaponProjectile : public RangedWeapon {
  VG_TYPE(RangeWeaponProjectile)
 public:
  static constexpr float PointBlank = 1.0f;  // metres
  static constexpr float MissDistance = 100.0f;

  vg::TemplateRef Projectile;            // an object with a Projectile
  float ProjectileSpeedRate = 50.0f;     // m/s
  float CurveRate = 0.0f;                // upward share of the throw
  vg::Ref<vg::Rigidbody> BaseRigidbody;  // the carrier's body, optional

  void Attack(HitEntity* owner) override;
  void Attack(HitEntity* owner, vg::Vec3 direction) override;
  void Attack(HitEntity* owner, HitEntity* victim) override;
  void HomingAttack(HitEntity* owner, vg::Vec3 targetPosition);
  void HomingAttack(HitEntity* owner, HitEntity* target);

 private:
  vg::Vec3 InheritedVelocity() const;
  // Takes a projectile at the muzzle; null (with an error) when the template has none.
  ::Projectile* TakeProjectile();
  void Launch(HitEntity* owner, vg::Vec3 aimPoint, vg::Vec3 direction);
  void PointBlankHit(HitEntity* owner, HitEntity* victim, vg::Vec3 aimPoint, vg::Vec3 direction);
};
