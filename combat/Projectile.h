#pragma once
// Base of everything a launcher fires: damage for a direct hit, the explosion
// it sets off, an optional trail. While it flies, its owner's colliders and
// its own never meet in the physics (the hero's rocket leaves through his
// capsule), and one flying longer than LifeTime explodes where it is.
// Damage values given to Init hold for that flight only: -1 keeps the
// template's value.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "player/DamageType.h"

namespace vg {
class Collider;
struct Collision;
class Rigidbody;
class TrailRenderer;
}  // namespace vg
class Explosion;
class HitEntity;

class Projectile : public vg::Component {
  VG_TYPE(Projectile)
 public:
  static constexpr float TemplateValue = -1.0f;

  vg::TemplateRef ExplosionPrefab;   // an object with an Explosion
  vg::Ref<vg::TrailRenderer> Trail;  // optional
  float ExplosionRange = 5.0f;       // metres
  float ExplosionDamage = 0.0f;
  float ExplosionForce = 1000.0f;
  float ProjectileDamage = 0.0f;  // a direct hit
  DamageType HitDamageType = DamageType::Explosion;
  float DefenceIgnorance = 0.0f;
  float LifeTime = 10.0f;  // seconds of flight before it explodes by itself

  virtual void onHit() = 0;
  virtual void Init(HitEntity* owner) = 0;
  virtual void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                    DamageType damageType, float damageReduction) = 0;
  virtual void DeInit() = 0;

  void SetTrailActive(bool active);
  bool InFlight() const { return inFlight; }
  HitEntity* Owner() const { return currentOwner.get(); }
  // This flight's values.
  float FlightExplosionDamage() const { return flightExplosionDamage; }
  float FlightProjectileDamage() const { return flightProjectileDamage; }

 protected:
  // The flight's damages and the physics pairs with the owner; false (with an
  // error naming the template) when the projectile has no body.
  bool BeginFlight(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                   DamageType damageType, float damageReduction);
  // Undoes what the flight added; true when it was flying.
  bool EndFlight();
  bool LifeTimeOver() const;
  // An explosion from the pool here; null (with an error naming the template)
  // when the template is missing or has no Explosion.
  Explosion* TakeExplosion();
  // The entity a contact touched (the collider's or a parent's), or null.
  static HitEntity* Touched(const vg::Collision& collision);
  // The direct hit on the touched entity, at the first contact point.
  void HitTouched(HitEntity& touched, const vg::Collision& collision, DamageType damageType,
                  float defenceIgnorance);
  void ReturnToPool();
  const char* TemplateName() const;

  vg::Ref<HitEntity> currentOwner;
  vg::Ref<vg::Rigidbody> rigidBody;
  DamageType flightDamageType = DamageType::Explosion;
  float flightDefenceIgnorance = 0.0f;
  float flightExplosionDamage = 0.0f;
  float flightProjectileDamage = 0.0f;
  float launchTime = 0.0f;
  bool inFlight = false;

 private:
  void IgnoreOwner(bool ignore);

  std::vector<std::pair<vg::Ref<vg::Collider>, vg::Ref<vg::Collider>>> ignoredPairs;
  bool returning = false;
};
