#pragma once
// The health of a ragdoll that stands in for a living body (the hero or an
// NPC): its bones carry damage receivers, its hits reach the body it stands
// in for, and a routine checks once a second whether it lies still enough to
// get up.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "player/HitEntity.h"

namespace vg {
class Rigidbody;
class SceneObject;
}  // namespace vg
class CharacterWaterSensor;
class RagdollDamageReciever;
class RagdollWakeUper;

class RagdollStatus : public HitEntity {
  VG_TYPE(RagdollStatus)
 public:
  // Designer fields.
  vg::TemplateRef BoneSource;                 // sensor object hung on the chest, from the pool
  vg::Ref<CharacterWaterSensor> WaterSensor;  // one beside it when empty

  // Run time.
  vg::Ref<RagdollWakeUper> wakeUper;
  std::vector<vg::Ref<RagdollDamageReciever>> damageRecievers;
  float canNotWakeUpSpeed = 0.1f;  // m/s every receiver must be at or below to get up
  vg::Ref<vg::SceneObject> mainRootObject;
  std::vector<vg::Ref<vg::Rigidbody>> rigidbodies;

  static constexpr std::array<std::string_view, 7> SourcedBonesNames = {
      "hips", "head", "chest", "upper_arm.L", "upper_arm.R", "shin.L", "shin.R"};
  static constexpr float HeroCanNotWakeUpSpeed = 0.3f;
  static constexpr float NpcCanNotWakeUpSpeed = 0.1f;
  static constexpr float HeadDamageMultiplier = 5.0f;
  static constexpr float WakeUpCheckPeriod = 1.0f;  // seconds

  void Init(float maxHp, float currentHp, const ::Defence& newDefence, vg::SceneObject* rootObject,
            Game::Factions::Faction newFaction);
  void DeInit();
  void CheckWakeUpAbility();
  // A velocity change for every body of the ragdoll, half as much again on the part hit.
  void ApplyForce(vg::Rigidbody* appliedBodyPart, vg::Vec3 force);

  void OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
             vg::Vec3 hitVector, float defenceReduction) override;
  void OnDie() override;
  void Drowning(float waterHeight, float drowningDamageCounter) override;

  bool IsPlayer() const;

 private:
  vg::Routine WakeUpCheck();
  vg::RoutineHandle checkRoutine;
  bool registered = false;
};
