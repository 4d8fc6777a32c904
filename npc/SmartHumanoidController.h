#pragma once
// The combat brain of a humanoid NPC. It keeps who attacked it and whom it
// sees, picks the nearest twice a second, fights or flees by temperament,
// runs on the navigation mesh to where it can strike or shoot, sidesteps
// obstacles and friends in its line of fire, and hands the body back to its
// quiet brain once nobody has been around for a while.
#include <cstdint>
#include <memory>
#include <vector>

#include "controls_camera/InputFilter.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "engine/nav/NavMesh.h"
#include "npc/BaseControllerNPC.h"
#include "npc/Faction.h"
#include "npc/ISmartNpcBrain.h"
#include "npc/SmartHumanoidAnimationController.h"
#include "npc/SmartHumanoidCollisionTrigger.h"
#include "npc/SpecificNPCLinks.h"
#include "player/AttackState.h"

namespace vg {
class Collider;
class NavMeshAgent;
class Transform;
}  // namespace vg
class BaseStatusNPC;
class HitEntity;
class SlowUpdateProc;
class SmartHumanoidWeaponController;

class SmartHumanoidController : public BaseControllerNPC, public ISmartNpcBrain {
  VG_TYPE(SmartHumanoidController)
 public:
  enum class ActionState : int32_t { None = 0, Waypoints = 1, Enemy = 2, RunOut = 3 };
  using ActionType = SpecificNPCLinks::ActionType;

  static constexpr float TargetHeightOffset = 1.4f;
  static constexpr float LerpMult = 2.0f;
  static constexpr float RunOutSpeedCounter = 2.5f;  // sprint factor while fleeing
  static constexpr float TargetCornersError = 1.0f;
  static constexpr float AimDelay = 2.0f;  // seconds the aim is held after the last request
  static constexpr float StrafeTime = 1.0f;
  static constexpr float BackToTargetSearchingTime = 0.5f;
  static constexpr float BackToDummyTime = 3.0f;
  static constexpr float EvadeTime = 1.0f;
  static constexpr int RunOutEvadeTime = 5;
  static constexpr int AirAttackDistanceCounter = 2;
  static constexpr float SlowUpdatePeriod = 0.5f;
  static constexpr float FlyingCheckHigh = 1.0f;

  // Designer fields. Speeds are animation input (1 = a full run), not metres per second.
  bool DebugLog = false;
  ActionType NPCActionType = ActionType::Coward;  // taken from the model's links at Init
  float WalkSpeed = 0.5f;
  float RunSpeed = 1.0f;
  float SprintDurationTime = 2.0f;  // seconds
  float RangeAttackDistance = 15.0f;
  float MeleeWeaponDistance = 2.0f;
  float MeleeAttackDistance = 3.4f;
  bool IsFCKingManiac = false;  // attacks anyone not a friend on sight
  bool VehiclesAsTargetsField = false;
  vg::Ref<SmartHumanoidAnimationController> AnimationController;  // on the brain when empty
  vg::Ref<SmartHumanoidWeaponController> WeaponController;        // on the brain when empty
  vg::Ref<vg::Collider> AutoAimTrigger;
  vg::Ref<vg::NavMeshAgent> NavAgent;  // on the brain when empty

  SmartHumanoidController();
  ~SmartHumanoidController() override;

  void awake() override;
  void update() override;
  void fixedUpdate() override;

  void Init(BaseNPC& controlledNPC) override;
  void DeInit() override;

  // ISmartNpcBrain.
  void AddPersonalTarget(HitEntity& target) override;
  void InitBackToDummyLogic() override;
  void AddTarget(HitEntity& target, bool toSecondary) override;
  void RemoveTarget(HitEntity& target, bool fromSightLine) override;
  bool VehiclesAsTargets() const override { return VehiclesAsTargetsField; }
  void SetManiac(bool maniac) override { IsFCKingManiac = maniac; }
  void Smash(HitEntity& owner, vg::SceneObject& ignored) override;

  void UpdateSensorInfo(SmartHumanoidCollisionTrigger::HumanoidSensorType type);
  void DropSensorStatus();
  void ResetSearchTimer(HitEntity* disturber);
  void AggroOnHitEvent(HitEntity* disturber);
  void DropGunOnDeath();
  float FollowDistance() const { return attackDistance - 2.0f; }

  // The decisions of one slow tick (run by the 0.5 s timer inside the physics step).
  void SlowUpdate();
  // The nearest target by priority group; rangeSqr gets its squared distance.
  HitEntity* FindNearesEnemyTarget(float& rangeSqr);
  bool TargetInSightLine(const HitEntity& target) const;
  // The move vector after the front, right and left triggers had their say.
  vg::Vec3 CalculateMoveVectorWithObstaclesAvoid(vg::Vec3 move, bool resetEvade, float evadeTime);

  // State for the body, the hero's aiming and tests.
  ActionState CurrentActionState() const { return currentActionState; }
  HitEntity* EnemyTarget() const { return enemyTarget.get(); }
  vg::Vec3 EnemyTargetPosition() const { return enemyTargetPosition; }
  float AttackDistance() const { return attackDistance; }
  bool AttackEnemy() const { return attackEnemy; }
  bool MoveToDestination() const { return moveToDestination; }
  float MoveSpeed() const { return moveSpeed; }
  float StrafeTimer() const { return strafeTimer; }
  float EvadeTimer() const { return evadeTimer; }
  bool ChangeOnDummy() const { return changeOnDummy; }
  float BackToTargetSearchingLeft() const { return BackToTargetSearching; }
  const AttackState& CurrentAttackState() const { return currentAttackState; }
  const SmartHumanoidAnimationController::Input& LastInput() const { return input; }
  const std::vector<vg::Ref<HitEntity>>& PersonalTargets() const { return personalTargets; }
  const std::vector<vg::Ref<HitEntity>>& TargetsInSight() const { return targetInSightSensor; }
  const std::vector<vg::Ref<HitEntity>>& SecondaryTargetsInSight() const {
    return secondaryTargetInSightSensor;
  }

 private:
  enum class Group { Personal, Sight, Secondary };

  bool PersonalFilter(const HitEntity* target) const;
  bool SightFilter(const HitEntity* target) const;
  Game::Factions::Relations RelationTo(const HitEntity& target) const;
  HitEntity* NearestOfGroup(Group group, float& rangeSqr);
  bool IsStaleHero(const HitEntity& candidate, const HitEntity* hero) const;
  void RemoveEverywhere(const HitEntity* target);
  float SqrDistanceTo(const HitEntity& target) const;
  void UpdateEnemyState(float minRangeSqr);
  void UpdateEnemyLostState();
  // True when the body went back to its quiet brain: nothing of this brain may run on.
  bool SearchForTarget();
  void RunAwayFromTarget(HitEntity& target);
  void SwitchOnComfortWeapon(float range);
  void UpdateAttack(AttackState& state);
  void RefreshTargetGroundProjection();
  bool FollowPathTo(vg::Vec3 point);
  bool AgentNearDestination() const;
  void StopAgent();
  vg::Vec3 SmoothedDirection(vg::Vec3 raw);
  bool IsInActiveSector() const;

  std::vector<vg::Ref<HitEntity>> personalTargets;
  std::vector<vg::Ref<HitEntity>> targetInSightSensor;
  std::vector<vg::Ref<HitEntity>> secondaryTargetInSightSensor;
  std::vector<vg::Ref<HitEntity>> personalTargetsToAttack;
  std::vector<vg::Ref<HitEntity>> targetsToAttack;
  std::vector<vg::Ref<HitEntity>> secondaryTargetsToAttack;

  vg::Ref<BaseStatusNPC> currentStatus;
  vg::Transform* rootTransform = nullptr;  // the body's; the brain lives under it
  ActionState currentActionState = ActionState::None;
  bool attackEnemy = false;
  bool moveToDestination = false;
  vg::Ref<HitEntity> enemyTarget;
  float rangeToNearestTarget = 0.0f;  // squared metres
  Game::Character::Input::InputFilter velocityFilter{10, 1.0f};
  float moveSpeed = 1.0f;
  float smoothedSpeed = 0.0f;
  SmartHumanoidAnimationController::Input input;
  float startRunTime = 0.0f;
  vg::Vec3 enemyTargetPosition = vg::Vec3::zero();
  float attackDistance = 0.0f;
  bool previousAim = false;
  bool smoothAim = false;
  float lastAimTime = 0.0f;
  AttackState currentAttackState;
  float strafeTimer = 0.0f;
  float strafeSide = 1.0f;  // which way the next burst goes
  float BackToTargetSearching = 0.0f;
  bool changeOnDummy = false;
  float SearchingStartTime = 0.0f;
  bool frontBlocked = false;
  bool rightBlocked = false;
  bool leftBlocked = false;
  vg::Vec3 stashedMoveVector = vg::Vec3::zero();
  float evadeTimer = 0.0f;
  uint32_t bigDynamicLM = 0;
  uint32_t smallDynamicLM = 0;
  vg::NavMeshPath path;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  vg::Vec3 targetGroundProjectionPosition = vg::Vec3::zero();
  double targetUpdateTime = -1.0;
  uint32_t VehicleLayerMask = 0;
  vg::ListenerId hitListener = 0;
  vg::ListenerId searchResetListener = 0;
  vg::ListenerId deathListener = 0;
  bool templateManiac = false;  // the designer's flag, back at each DeInit
};

VG_ENUM(SmartHumanoidController::ActionState, {"None", SmartHumanoidController::ActionState::None},
        {"Waypoints", SmartHumanoidController::ActionState::Waypoints},
        {"Enemy", SmartHumanoidController::ActionState::Enemy},
        {"RunOut", SmartHumanoidController::ActionState::RunOut})
