#pragma once
// Lets a knocked-down ragdoll stand up again: waits until the bones are still,
// blends from the ragdoll pose into a get-up animation and hands control back
// to the body it stood in for (the hero or an NPC).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "npc/RagdollState.h"
#include "player/Defence.h"
#include "player/Faction.h"

namespace vg {
class Animator;
class SceneObject;
class Transform;
}  // namespace vg
class HitEntity;
class Human;
class IRagdollOwnerNPC;
class RagdollStatus;

class RagdollWakeUper : public vg::Component {
  VG_TYPE(RagdollWakeUper)
 public:
  // One transform of the ragdoll and its pose when the get-up began (world).
  struct BodyPart {
    vg::Transform* transform = nullptr;
    vg::Vec3 StoredPosition = vg::Vec3::zero();
    vg::Quat StoredRotation = vg::Quat::identity();
  };

  // Designer fields.
  float BlendTime = 0.5f;                       // seconds from the ragdoll pose into the animation
  uint32_t RayLayerMask = ~0u;                  // ground under the getting-up body
  std::string WakeUpAnimController = "WakeUp";  // animator controller with the get-up states
  float WakeUpFromChestAnimLength = 1.5f;
  float WakeUpFromBackAnimationLength = 1.5f;

  static constexpr float getUpTransTime = 0.05f;
  static constexpr float ForceWakeupTime = 10.0f;
  static constexpr float PushRigidbodiesRadius = 10.0f;
  static constexpr float PushForce = 500.0f;
  static constexpr float PeriodicDamage = 10.0f;
  static constexpr float ResistTimeout = 3.0f;

  RagdollState CurrentState = RagdollState::Animated;

  // Blends the get-up after the animation has posed the bones.
  void lateUpdate() override;

  // rootObject: the body the ragdoll stands in for, hidden meanwhile.
  void Init(vg::SceneObject* rootObject, float maxHp, float currentHp, const ::Defence& newDefence,
            Game::Factions::Faction newFaction);
  // true starts the get-up (only while lying), false knocks it back (only once up).
  void SetRagdollWakeUpStatus(bool wakeUp);
  // Hands control back: the body at the ragdoll's place, alive with the ragdoll's health, or dead.
  void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly);
  // NPC ragdolls only: knocked back and left floating at waterDepth (the surface height).
  void Drowning(float waterDepth);
  // The hero's ragdoll that will not lie still, from ForceWakeupTime after the fall.
  void TryWakeup();
  // The hero loses what its ragdoll lost; an NPC's ragdoll is knocked back.
  void OnHealthChange(float amount);
  // The body to the hips as they are now.
  void PlaceEntityToRagdollPlace();
  void SetupRagdollMark(vg::SceneObject* object);

  bool IsPlayer() const;
  HitEntity* OriginHitEntity() const;
  RagdollStatus* Status() const { return rdStatus.get(); }
  // The ragdoll's root: the object of its animator.
  vg::SceneObject* RagdollRoot() const { return ragdollRoot.get(); }
  float KnockdownTime() const { return knockdownTime; }

 private:
  void Blend();
  void ReplaceRoot();
  void SetBodiesKinematic(bool kinematic);
  vg::SceneObject* Bone(const char* name) const;
  vg::Vec3 FeetPosition() const;
  vg::Routine DeferredDeInit(float delay);

  float rdEndTime = 0.0f;
  vg::Vec3 rdHipPosition = vg::Vec3::zero();
  vg::Vec3 rdHeadPosition = vg::Vec3::zero();
  vg::Vec3 rdFeetPosition = vg::Vec3::zero();
  std::vector<BodyPart> bodyParts;
  vg::Ref<vg::Animator> anim;
  std::string originalController;  // given back when the ragdoll returns to its pool
  vg::Ref<vg::SceneObject> ragdollRoot;
  vg::Ref<vg::SceneObject> hipsBone;
  vg::Ref<vg::SceneObject> headBone;
  vg::Ref<vg::SceneObject> leftToe;
  vg::Ref<vg::SceneObject> rightToe;
  vg::Ref<vg::SceneObject> mainObject;
  vg::Ref<HitEntity> mainHitEntity;
  vg::Ref<Human> mainHuman;
  IRagdollOwnerNPC* humanoidNPC = nullptr;  // a component of mainObject
  float currentReplaceTime = 0.0f;
  vg::Ref<RagdollStatus> rdStatus;
  float ragDollDestroyTime = 0.0f;
  float knockdownTime = 0.0f;
  float resistTime = 0.0f;
  vg::RoutineHandle deInitRoutine;
  inline static int BigDynamicLayerNumber = -1;
};
