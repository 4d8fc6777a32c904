/*
 * Sets off a blast that hurts and pushes what lies around it. The Init overloads here end in
 * Explode, which checks the numbers, stores them for this blast, asks for the flash and sound,
 * runs ExplosionProcess and returns the object to the pool. ExplosionProcess works out distance,
 * direction, force and damage for one collider at a time and leaves them in members.
 * ExplodeHitEntity and Blocked read those members, so they are only meaningful when called from
 * its loop.
 */
#include "combat/Explosion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/ExplosionSFX.h"
#include "core/PoolManager.h"
#include "core/PseudoDynamicObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "npc/BodyPartDamageReciever.h"
#include "npc/HumanoidStatusNPC.h"
#include "npc/RagdollMark.h"
#include "npc/RagdollStatus.h"
#include "player/HitEntity.h"
#include "player/Human.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/IVehicleStatus.h"

void Explosion::describe(vg::TypeBuilder<Explosion>& b) {
  b.inherit<Effect>();
  b.field("AffectedLayerMask", &Explosion::AffectedLayerMask)
      .field("ExplosionBlockerLayerMask", &Explosion::ExplosionBlockerLayerMask)
      .field("ExplosionFxPrefab", &Explosion::ExplosionFxPrefab)
      .field("ExplosionRange", &Explosion::ExplosionRange)
      .field("MaxDamage", &Explosion::MaxDamage)
      .field("DamageType", &Explosion::DamageType)
      .field("MinDamageToReplaceHumanOnRagdoll", &Explosion::MinDamageToReplaceHumanOnRagdoll)
      .field("ChangeHumanOnRagdoll", &Explosion::ChangeHumanOnRagdoll)
      .field("MaxForce", &Explosion::MaxForce)
      .field("ForceMultipliers", &Explosion::ForceMultipliers);
}
VG_REGISTER(Explosion, "Explosion")

void Explosion::awake() {
  explodedEntities.reserve(ExplodedCapacity);
}

void Explosion::Init(HitEntity* initiator, std::span<vg::SceneObject* const> ignoredGameObjects) {
  Explode(initiator, MaxDamage, ExplosionRange, MaxForce, ignoredGameObjects);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange,
                     std::span<vg::SceneObject* const> ignoredGameObjects) {
  Explode(initiator, maxDamage, explosionRange, MaxForce, ignoredGameObjects);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange,
                     float explosionForce, std::span<vg::SceneObject* const> ignoredGameObjects) {
  Explode(initiator, maxDamage, explosionRange, explosionForce, ignoredGameObjects);
}

void Explosion::Init(HitEntity& owner, vg::SceneObject& excluded) {
  // A local array is enough, because the whole blast is over before Init returns.
  vg::SceneObject* const ignored[] = {&excluded};
  Init(&owner, ignored);
}

// Messages name the template when the pool knows it, and the object itself otherwise.
const char* Explosion::TemplateName() const {
  if (PoolManager::Exists())
    if (const vg::SceneObject* prefab = PoolManager::Instance().PrefabOf(&object()))
      return prefab->name().c_str();
  return object().name().c_str();
}

void Explosion::Explode(HitEntity* initiator, float maxDamage, float range, float force,
                        std::span<vg::SceneObject* const> ignored) {
  // A range of 0 would divide 0 by 0 in the falloff; a non-finite value would
  // fling bodies out of the world.
  if (!(range > 0.0f) || !std::isfinite(range) || !std::isfinite(maxDamage) ||
      !std::isfinite(force)) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Explosion %s: range must be above 0 and damage and force finite "
                  "(range %g, damage %g, force %g); nothing is hurt or pushed",
                  TemplateName(), static_cast<double>(range), static_cast<double>(maxDamage),
                  static_cast<double>(force));
    vg::log::error(text, &object());
    // A refused blast still has to go back, or the instance would stay out of the pool.
    ReturnSelf();
    return;
  }
  explosionInitiator = initiator;
  currentMaxDamage = maxDamage;
  currentRange = range;
  currentMaxForce = force;
  // Without an ExplosionSFX there is no flash or sound, but the blast still does its damage.
  if (ExplosionSFX* sfx = ExplosionSFX::Instance())
    sfx->Emit(transform().position(), ExplosionFxPrefab);
  ExplosionProcess(ignored);
  // A raw pointer, cleared so that it is not kept after the blast.
  explosionInitiator = nullptr;
  ReturnSelf();
}

void Explosion::ReturnSelf() {
  if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&object());
}

void Explosion::ExplosionProcess(std::span<vg::SceneObject* const> ignored) {
  explodedEntities.clear();
  const vg::Vec3 centre = transform().position();
  // Trigger colliders are left out. Only the first found entries of overlap belong to this blast.
  const int found = vg::Physics::overlapSphereNonAlloc(
      centre, currentRange, overlap, AffectedLayerMask, vg::QueryTriggers::Ignore);
  for (int i = 0; i < found; ++i) {
    vg::Collider* collider = overlap[static_cast<size_t>(i)];
    if (!collider || !collider->isActiveAndEnabled()) continue;  // gone with an earlier target
    vg::SceneObject& target = collider->object();
    if (std::find(ignored.begin(), ignored.end(), &target) != ignored.end()) continue;

    // Measured to the nearest point of the bounds, so a large target is judged by its near side
    // and not by its centre.
    currentTargetPos = collider->closestPointOnBounds(centre);
    const vg::Vec3 delta = currentTargetPos - centre;
    currentDistance = delta.length();
    if (currentDistance > 1e-4f) {
      currentDirection = delta / currentDistance;
    } else {
      // Inside the bounds: away from their centre, or up when at it.
      const vg::Vec3 out = collider->bounds().center - centre;
      currentDirection = out.sqrLength() > 1e-8f ? out.normalized() : vg::Vec3::up();
    }
    // Linear falloff for both force and damage: at 2.5 m of a 10 m range k is 0.75, so 100 damage
    // becomes 75 and a force of 1000 becomes 750.
    const float k = std::clamp(1.0f - currentDistance / currentRange, 0.0f, 1.0f);
    currentForce = currentMaxForce * k;
    currentDamage = currentMaxDamage * k;

    // The first kind that matches decides, so an object carrying several of these components is
    // handled once per collider.
    if (auto* pdo = target.getComponent<PseudoDynamicObject>()) {
      if (!Blocked(*collider))
        pdo->ReplaceOnDynamic(currentDirection * currentForce * ForceMultipliers.PDO,
                              vg::Vec3::zero());
    } else if (auto* part = target.getComponent<BodyPartDamageReciever>()) {
      // The hit goes to the owner, so several parts of one body count as one entity. A part is a
      // HitEntity too, which is why it is tested before the general case; without an owner it
      // takes the hit itself.
      HitEntity* owner = part->RerouteEntity.get();
      ExplodeHitEntity(owner ? *owner : *part, *collider);
    } else if (auto* entity = target.getComponent<HitEntity>()) {
      ExplodeHitEntity(*entity, *collider);
    } else if (target.getComponent<RagdollMark>()) {
      if (!Blocked(*collider))
        ExplodeRigidbody(collider->attachedRigidbody(),
                         currentDirection * currentForce * ForceMultipliers.ragdoll,
                         vg::Vec3::zero());
    }
  }
  explodedEntities.clear();
  // Drop the collider pointers, since their objects may be gone by the next blast.
  std::fill(overlap.begin(), overlap.begin() + found, nullptr);
}

void Explosion::ExplodeHitEntity(HitEntity& entity, const vg::Collider& collider) {
  if (!entity.isActiveAndEnabled()) return;
  // An entity with many colliders is hurt once, by the first one in query order that is not
  // blocked, which need not be the nearest.
  if (std::find(explodedEntities.begin(), explodedEntities.end(), &entity) !=
      explodedEntities.end())
    return;
  // A blocked collider does not mark the entity as done, so another of its colliders in the open
  // can still take the hit.
  if (Blocked(collider)) return;
  entity.OnHit(DamageType, explosionInitiator, currentDamage, currentTargetPos, currentDirection,
               0.0f);
  explodedEntities.push_back(&entity);
  if (!ChangeHumanOnRagdoll) return;

  const vg::Vec3 up = vg::Vec3::up();
  // The lift is one fixed unit, whatever the falloff: a force of 200 with a factor of 5 gives 1000
  // along the blast plus 1 upwards.
  const vg::Vec3 humanForce = currentDirection * currentForce * ForceMultipliers.human + up;
  auto* human = dynamic_cast<Human*>(&entity);
  auto* npc = dynamic_cast<HumanoidStatusNPC*>(&entity);
  // Dead is read after OnHit, so a person whom the hit left dead is not replaced here.
  if (human && !human->Dead && !human->RDExpInvul()) {
    human->ReplaceOnRagdoll(true, humanForce, false);
  } else if (npc && !npc->Dead && npc->Ragdollable) {
    // Caught here because an escaping exception would skip the remaining targets, the clean-up and
    // the return to the pool.
    try {
      npc->ReplaceOnRagdoll(true, humanForce);
    } catch (const HumanoidStatusNPC::RagdollNotInited& e) {
      vg::log::error(e.what(), &npc->object());
    }
  } else if (dynamic_cast<RagdollStatus*>(&entity)) {
    // The struck collider's own body is preferred, so the push lands on the part that was hit; the
    // entity's body is the fallback.
    vg::Rigidbody* body = collider.attachedRigidbody();
    if (!body) body = entity.object().getComponent<vg::Rigidbody>();
    ExplodeRigidbody(body, currentDirection * currentForce * ForceMultipliers.ragdoll,
                     vg::Vec3::zero());
  } else if (dynamic_cast<IVehicleStatus*>(&entity)) {
    // The status may sit on a child of the vehicle, so the search goes up the hierarchy.
    auto* vehicle = entity.object().getComponentInParent<Game::Vehicle::DrivableVehicle>();
    vg::Rigidbody* body = vehicle ? vehicle->MainRigidbody() : nullptr;
    if (!body) return;
    const bool tank = vehicle->GetVehicleType() == Game::Vehicle::VehicleType::Tank;
    const float m = tank ? ForceMultipliers.hevyVehicle : ForceMultipliers.car;
    // Lifted and rolled away from the blast.
    const vg::Vec3 force =
        (currentDirection + up * vg::Random::range(0.3f, 1.0f)) * (currentForce * m);
    const float side = currentDirection.y < 0.0f ? 1.0f : -1.0f;
    // The axis is level and at right angles to the blast; for a blast straight up or down it is
    // zero and no torque is applied. Mass scales the torque but not the force, so a heavier car is
    // shoved less but still rolls.
    const vg::Vec3 torque =
        vg::cross(currentDirection, up) * (side * currentForce * m * body->mass);
    ExplodeRigidbody(body, force, torque);
  }
}

void Explosion::ExplodeRigidbody(vg::Rigidbody* body, vg::Vec3 force, vg::Vec3 torque) const {
  // Callers pass on whatever body they found, so null is an ordinary case here.
  if (!body || body->mass < MinMassToBeExploded) return;
  body->addForce(force, vg::ForceMode::Impulse);
  if (torque.sqrLength() > 0.0f) body->addTorque(torque, vg::ForceMode::Impulse);
}

bool Explosion::Blocked(const vg::Collider& target) const {
  if (ExplosionBlockerLayerMask == 0) return false;
  vg::RaycastHit hit;
  // The line ends at currentTargetPos, which must already belong to this target.
  if (!vg::Physics::linecast(transform().position(), currentTargetPos, hit,
                             ExplosionBlockerLayerMask, vg::QueryTriggers::Ignore))
    return false;
  // The target's own surface (or its body's) is no shield.
  if (hit.collider == &target) return false;
  const vg::Rigidbody* own = target.attachedRigidbody();
  // The test of own matters: a target and a wall that both lack a body would otherwise match as
  // null, and the wall would shield nothing.
  return !(own && hit.rigidbody == own);
}
