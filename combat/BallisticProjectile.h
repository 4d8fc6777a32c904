#pragma once
// A rocket or grenade: flies by physics with the velocity its launcher gave
// it, hurts what it touches first, explodes there and goes back to the pool.
// The hero's own rocket passes him. A detached smoke trail rides along and
// lingers DetachedTrailLifeTime seconds after the rocket is gone.
#include "combat/Projectile.h"

class BallisticProjectile : public Projectile {
  VG_TYPE(BallisticProjectile)
 public:
  vg::TemplateRef DetachedTrail;  // a particle system, from the pool; optional
  float DetachedTrailLifeTime = 3.0f;

  void fixedUpdate() override;
  void onCollisionEnter(const vg::Collision& collision) override;

  void onHit() override;
  void Init(HitEntity* owner) override;
  void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
            DamageType damageType, float damageReduction) override;
  void DeInit() override;
  virtual void OnContact(const vg::Collision& collision);

  float FinalExplosionDamage() const { return finalExplosionDamage; }
  float FinalExplosionForce() const { return finalExplosionForce; }

 protected:
  float finalExplosionDamage = 0.0f;
  float finalExplosionForce = 0.0f;

 private:
  void AttachDetachedTrail();
};
