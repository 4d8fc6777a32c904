#pragma once
// A pooled blast: set off, it plays its flash and sound, finds everything in
// range with one overlap query, hurts each entity once with a linear falloff,
// ragdolls people, rolls cars, throws props and ragdolls, and goes back to the
// pool at once. Values given to Init hold for that blast only; the short
// forms use the template's own.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "combat/Effect.h"
#include "combat/ExplodableTypes.h"
#include "combat/ForceMultipliers.h"
#include "combat/IExplosion.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "player/DamageType.h"
#include "player/ILandingExplosion.h"

namespace vg {
class Collider;
class Rigidbody;
class SceneObject;
}  // namespace vg
class HitEntity;

class Explosion : public Effect, public IExplosion, public ILandingExplosion {
  VG_TYPE(Explosion)
 public:
  static constexpr float MinMassToBeExploded = 4.5f;  // kg; lighter bodies are not pushed
  static constexpr int OverlapCapacity = 128;         // colliders one blast looks at
  static constexpr int ExplodedCapacity = 100;

  uint32_t AffectedLayerMask = 0xffffffffu;
  uint32_t ExplosionBlockerLayerMask = 0;  // layers that shield what is behind them
  vg::TemplateRef ExplosionFxPrefab;       // the flash, from the pool
  float ExplosionRange = 10.0f;            // metres; > 0
  float MaxDamage = 100.0f;                // at the centre
  ::DamageType DamageType = ::DamageType::Explosion;
  float MinDamageToReplaceHumanOnRagdoll = 10.0f;  // designer data, not read here
  bool ChangeHumanOnRagdoll = false;  // without it, hit entities are hurt but not pushed
  float MaxForce = 1000.0f;           // impulse at the centre
  ::ForceMultipliers ForceMultipliers;

  void awake() override;

  using Effect::Init;
  // The template's damage, range and force.
  void Init(HitEntity* initiator, std::span<vg::SceneObject* const> ignoredGameObjects = {}) override;
  // This blast's damage and range (and force); the template keeps its values.
  void Init(HitEntity* initiator, float maxDamage, float explosionRange,
            std::span<vg::SceneObject* const> ignoredGameObjects = {});
  void Init(HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
            std::span<vg::SceneObject* const> ignoredGameObjects = {});
  // The hero's landing and smash: the template's values, never the hero himself.
  void Init(HitEntity& owner, vg::SceneObject& excluded) override;

  // Test access: what the last blast used.
  float CurrentMaxDamage() const { return currentMaxDamage; }
  float CurrentRange() const { return currentRange; }
  float CurrentForce() const { return currentMaxForce; }

 private:
  void Explode(HitEntity* initiator, float maxDamage, float range, float force,
               std::span<vg::SceneObject* const> ignored);
  void ExplosionProcess(std::span<vg::SceneObject* const> ignored);
  void ExplodeHitEntity(HitEntity& entity, const vg::Collider& collider);
  void ExplodePDO(vg::SceneObject& object, const vg::Collider& collider);
  // Pushes the body: force and torque as impulses; nothing for a light body.
  void ExplodeRigidbody(vg::Rigidbody* body, vg::Vec3 force, vg::Vec3 torque) const;
  bool Blocked(const vg::Collider& target) const;
  void ReturnSelf();
  const char* TemplateName() const;

  HitEntity* explosionInitiator = nullptr;  // for the length of one blast
  vg::Vec3 currentTargetPos = vg::Vec3::zero();
  vg::Vec3 currentDirection = vg::Vec3::zero();
  float currentMaxDamage = 0.0f;
  float currentRange = 0.0f;
  float currentMaxForce = 0.0f;
  float currentForce = 0.0f;
  float currentDistance = 0.0f;
  float currentDamage = 0.0f;
  std::vector<HitEntity*> explodedEntities;  // capacity kept between blasts
  std::array<vg::Collider*, OverlapCapacity> overlap{};
};
