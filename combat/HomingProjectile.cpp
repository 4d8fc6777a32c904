/*
 * Runs a pooled missile from launch to blast. The Init overloads start a flight through the
 * inherited BeginFlight, and a start that fails puts the object straight back in the pool.
 * fixedUpdate then handles either a plain flight, where physics moves the body, or the two guided
 * legs, where Fly sets the velocity each step. Lifetime, contact and arrival all end in onHit,
 * which sets off the explosion and calls DeInit to clear the flight state before the object is
 * pooled again.
 */
#include "combat/HomingProjectile.h"

#include <cmath>
#include <string>

#include "combat/Explosion.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "npc/BodyPartDamageReciever.h"
#include "player/HitEntity.h"

void HomingProjectile::describe(vg::TypeBuilder<HomingProjectile>& b) {
  b.inherit<Projectile>();
  b.field("FirstPoint", &HomingProjectile::FirstPoint).field("Speed", &HomingProjectile::Speed);
}
VG_REGISTER(HomingProjectile, "HomingProjectile")

void HomingProjectile::CheckSpeed() {
  // NaN fails the comparison and isfinite turns away infinity, so after this check Speed is a
  // finite positive number that Fly can multiply by the time step.
  if (Speed > 0.0f && std::isfinite(Speed)) return;
  vg::log::warning("HomingProjectile " + std::string(TemplateName()) + ": Speed " +
                       std::to_string(Speed) + " is not above 0; it flies at 10",
                   &object());
  Speed = DefaultSpeed;
}

void HomingProjectile::awake() {
  CheckSpeed();
  sphereCollider = object().getComponent<vg::SphereCollider>();
  // Remembered because a guided flight switches gravity off; DeInit puts this value back, so a
  // later plain launch of the same pooled object falls as its template does.
  if (auto* body = object().getComponent<vg::Rigidbody>()) templateGravity = body->useGravity;
}

bool HomingProjectile::ColliderEnabled() const {
  const vg::SphereCollider* c = sphereCollider.get();
  return c && c->enabled();
}

void HomingProjectile::SetCollider(bool on) {
  if (vg::SphereCollider* c = sphereCollider.get()) c->setEnabled(on);
}

void HomingProjectile::Init(HitEntity* owner) {
  Init(owner, 0.0f, TemplateValue, DamageType::Explosion, 0.0f);
}

void HomingProjectile::Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                            DamageType damageType, float damageReduction) {
  if (!BeginFlight(owner, explosionMaxDamage, projectileDamage, damageType, damageReduction)) {
    ReturnToPool();
    return;
  }
  // fixedUpdate measures SafeDistance from this point before it lets the missile touch anything.
  startPosition = transform().position();
  currentTargetPos = startPosition + FirstPoint;
  isSimple = true;
  homingToFirstPos = homingToTarget = haveTarget = havePosition = false;
  SetCollider(false);  // it cannot touch the launcher
  SetTrailActive(true);
}

bool HomingProjectile::BeginGuided(HitEntity* owner, float explosionMaxDamage,
                                   float projectileDamage, DamageType damageType,
                                   float damageReduction) {
  if (!BeginFlight(owner, explosionMaxDamage, projectileDamage, damageType, damageReduction)) {
    ReturnToPool();
    return false;
  }
  // Speed is a public field and may have changed since awake, so it is checked again before each
  // guided flight.
  CheckSpeed();
  const vg::Transform& t = transform();
  startPosition = t.position();
  // FirstPoint is applied along the missile's own axes at launch. An offset of (0, 1, 2) puts the
  // waypoint 1 m along its up axis and 2 m along its forward axis, whichever way it is turned.
  currentTargetPos =
      startPosition + t.right() * FirstPoint.x + t.up() * FirstPoint.y + t.forward() * FirstPoint.z;
  isSimple = false;
  homingStep = 0.0f;
  homingToFirstPos = true;
  homingToTarget = false;
  if (vg::Rigidbody* body = rigidBody.get()) {
    // Fly alone decides the velocity of a guided missile, so gravity and any speed left on the
    // body are removed first.
    body->setUseGravity(false);
    body->setVelocity(vg::Vec3::zero());
  }
  SetCollider(false);
  SetTrailActive(true);
  // A zero-length first leg is flown at once.
  if ((currentTargetPos - startPosition).length() <= WaypointReach) ToTargetPhase();
  return true;
}

void HomingProjectile::Init(vg::Vec3 position, HitEntity* owner, float explosionMaxDamage,
                            float projectileDamage, DamageType damageType, float damageReduction) {
  endPosition = position;
  havePosition = true;
  haveTarget = false;
  currentTarget.reset();
  if (!BeginGuided(owner, explosionMaxDamage, projectileDamage, damageType, damageReduction))
    havePosition = false;
}

void HomingProjectile::Init(HitEntity* target, HitEntity* owner, float explosionMaxDamage,
                            float projectileDamage, DamageType damageType, float damageReduction) {
  // A body part stands for the entity it reroutes to, so the missile follows the whole body rather
  // than the limb.
  if (auto* part = dynamic_cast<BodyPartDamageReciever*>(target))
    if (HitEntity* body = part->RerouteEntity.get()) target = body;
  currentTarget = target;
  haveTarget = target != nullptr;
  havePosition = !haveTarget;
  endPosition = target ? target->transform().position() : transform().position();
  if (!BeginGuided(owner, explosionMaxDamage, projectileDamage, damageType, damageReduction))
    haveTarget = havePosition = false;
}

void HomingProjectile::ToTargetPhase() {
  homingToFirstPos = false;
  homingToTarget = true;
  // The second leg is measured from the waypoint, which is why the distance flown starts again at
  // 0.
  startPosition = currentTargetPos;
  homingStep = 0.0f;
  SetCollider(true);
}

bool HomingProjectile::Fly(vg::Vec3 to, float reach) {
  vg::Rigidbody* body = rigidBody.get();
  const float dt = vg::Time::deltaTime();
  // A zero time step would divide by zero below. Returning false leaves the current phase as it
  // is.
  if (!body || dt <= 0.0f) return false;
  const vg::Vec3 here = body->position();
  if ((to - here).length() <= reach) {
    body->setVelocity(vg::Vec3::zero());
    return true;
  }
  // homingStep is the distance flown on this leg. At Speed 10 and a step of 0.02 s it grows by 0.2
  // m, so on a 5 m leg the first step aims at a share of 0.04.
  homingStep += dt * Speed;
  // The leg is measured anew each step because the end point may follow a moving target. With 5 m
  // flown, a leg that grows from 20 m to 25 m lowers the share from 0.25 to 0.2.
  const float leg = (to - startPosition).length();
  const float share = leg > 1e-6f ? homingStep / leg : 1.0f;
  const vg::Vec3 next = vg::lerp(startPosition, to, share);
  // This velocity carries the body from where it really is to the planned point in one step, so a
  // small drift is made up instead of adding up.
  body->setVelocity((next - here) / dt);
  const vg::Vec3 heading = to - here;
  if (heading.sqrLength() > 1e-8f) body->setRotation(vg::Quat::lookRotation(heading.normalized()));
  return false;
}

void HomingProjectile::fixedUpdate() {
  if (!inFlight) return;
  if (LifeTimeOver()) {
    onHit();
    return;
  }
  if (isSimple) {
    // The distance is the straight line from the launch point. Once the collider is on, the first
    // test fails and the distance is no longer worked out.
    if (!ColliderEnabled() && (transform().position() - startPosition).length() >= SafeDistance)
      SetCollider(true);
    return;
  }
  if (homingToFirstPos) {
    if (Fly(currentTargetPos, WaypointReach)) ToTargetPhase();
    return;
  }
  if (!homingToTarget) return;
  if (haveTarget) {
    HitEntity* target = currentTarget.get();
    if (target && target->object().activeInHierarchy()) {
      // Written on every step the target is active, so the last value is still there as the end
      // point when the target disappears.
      endPosition = target->transform().position() + target->NPCShootVectorOffset();
    } else {
      // The target is gone: on to where it was last seen.
      haveTarget = false;
      havePosition = true;
    }
  }
  // At the end point with nothing touched: it explodes there.
  if (Fly(endPosition, EndReach)) onHit();
}

void HomingProjectile::onCollisionEnter(const vg::Collision& collision) {
  if (!inFlight) return;
  if (HitEntity* touched = Touched(collision))
    HitTouched(*touched, collision, DamageType::Explosion, 0.0f);
  // The touched entity takes its direct damage first, because onHit ends the flight. Contact with
  // something that is no HitEntity still explodes.
  onHit();
}

void HomingProjectile::onHit() {
  if (!inFlight) return;
  // The template's range and force, no stat multipliers.
  if (Explosion* blast = TakeExplosion())
    blast->Init(currentOwner.get(), flightExplosionDamage, ExplosionRange);
  DeInit();
}

// Ends the flight without a blast. The state is reset before ReturnToPool, so the object goes back
// with its collider off, its template gravity and no hold on a target.
void HomingProjectile::DeInit() {
  EndFlight();
  if (vg::Rigidbody* body = rigidBody.get()) body->setUseGravity(templateGravity);
  SetCollider(false);
  homingToFirstPos = homingToTarget = haveTarget = havePosition = isSimple = false;
  currentTarget.reset();
  homingStep = 0.0f;
  ReturnToPool();
}
