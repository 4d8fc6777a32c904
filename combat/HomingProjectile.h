#pragma once
// A missile. Launched plainly it flies by physics and cannot touch anything
// within 1.2 m of where it left. Guided, it first flies to a waypoint in front
// of the launcher (FirstPoint in the launcher's axes), then at Speed toward a
// position or an entity it follows; it explodes on contact, on reaching its
// end point, or after LifeTime seconds.
#include "combat/Projectile.h"
#include "engine/core/Object.h"

namespace vg {
class SphereCollider;
}

class HomingProjectile : public Projectile {
  VG_TYPE(HomingProjectile)
 public:
  static constexpr float DefaultSpeed = 10.0f;
  static constexpr float SafeDistance = 1.2f;   // metres flown before a plain launch can touch
  static constexpr float WaypointReach = 0.1f;  // metres
  static constexpr float EndReach = 0.01f;      // metres

  vg::Vec3 FirstPoint = vg::Vec3::zero();  // the first waypoint's offset from the launch point
  float Speed = DefaultSpeed;              // metres per second along the path; > 0

  void awake() override;
  void fixedUpdate() override;
  void onCollisionEnter(const vg::Collision& collision) override;

  void onHit() override;
  void Init(HitEntity* owner) override;
  void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
            DamageType damageType, float damageReduction) override;
  void Init(vg::Vec3 position, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
            DamageType damageType, float damageReduction);
  void Init(HitEntity* target, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
            DamageType damageType, float damageReduction);
  void DeInit() override;

  bool Guided() const { return homingToFirstPos || homingToTarget; }
  bool HomingToFirstPos() const { return homingToFirstPos; }
  bool HomingToTarget() const { return homingToTarget; }
  bool ColliderEnabled() const;

 private:
  bool BeginGuided(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                   DamageType damageType, float damageReduction);
  void CheckSpeed();
  void SetCollider(bool on);
  // Moves toward the leg's point at this step's share of the path; true on arrival.
  bool Fly(vg::Vec3 to, float reach);
  void ToTargetPhase();

  float homingStep = 0.0f;
  vg::Vec3 currentTargetPos = vg::Vec3::zero();  // the first waypoint
  vg::Vec3 endPosition = vg::Vec3::zero();
  vg::Vec3 startPosition = vg::Vec3::zero();
  vg::Ref<HitEntity> currentTarget;
  bool homingToFirstPos = false;
  bool homingToTarget = false;
  bool haveTarget = false;
  bool havePosition = false;
  bool isSimple = false;
  bool templateGravity = true;
  vg::Ref<vg::SphereCollider> sphereCollider;
};
