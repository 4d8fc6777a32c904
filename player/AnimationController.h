#pragma once
// Turns the body's per-step input record into motion: the animation state
// machine, obstacle climb-over, capsule size and friction, ground checks,
// jump / fall / air-control velocities, the animator's named parameters, the
// head look-at and root motion. The hero calls Move once per physics step.
// Wall climbing, the rope, super-flight and gliding plug in at fixed points;
// their switches (EnableClimbWalls, useRope, UseSuperFly) stay off until those
// moves exist.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicMaterial.h"
#include "player/AttackState.h"
#include "player/ObstacleType.h"
#include "vehicles/VehicleType.h"

namespace vg {
class Animator;
class CapsuleCollider;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace vg
class Human;
class IWeaponController;
class Player;
class SurfaceSensor;

enum class AnimState : int32_t {
  Move = 0,
  MoveAim = 1,
  Crouch = 2,
  Death = 3,
  Obstacle = 4,
  Jump = 5,
  WallClimb = 6,
  GetInOutVehicle = 7,
  Fly = 8,
  FlyAim = 9
};
VG_ENUM(AnimState, {"Move", AnimState::Move}, {"MoveAim", AnimState::MoveAim},
        {"Crouch", AnimState::Crouch}, {"Death", AnimState::Death},
        {"Obstacle", AnimState::Obstacle}, {"Jump", AnimState::Jump},
        {"WallClimb", AnimState::WallClimb}, {"GetInOutVehicle", AnimState::GetInOutVehicle},
        {"Fly", AnimState::Fly}, {"FlyAim", AnimState::FlyAim})

class AnimationController : public vg::Component {
  VG_TYPE(AnimationController)
 public:
  // What the body wants this step; a value, refilled by the owner every step.
  struct Input {
    vg::Vec3 camMove = vg::Vec3::zero();    // world-space desired move
    vg::Vec3 inputMove = vg::Vec3::zero();  // raw stick (x, y, 0)
    vg::Vec3 lookPos = vg::Vec3::zero();
    bool crouch = false;
    bool jump = false;
    bool die = false;
    bool reset = false;
    bool smoothAimRotation = false;
    bool aimTurn = false;
    bool sprint = false;
    bool shootRope = false;
    bool fly = false;
    ::AttackState AttackState;
  };

  struct LookAtWeights {
    VG_TYPE(LookAtWeights)
   public:
    float weight = 1.0f;
    float bodyWeight = 0.2f;
    float headWeight = 2.5f;
    float eyesWeight = 0.0f;
    float clampWeight = 0.5f;
  };

  struct AdvancedSettings {
    VG_TYPE(AdvancedSettings)
   public:
    float stationaryTurnSpeed = 180.0f;
    float movingTurnSpeed = 360.0f;
    float headLookResponseSpeed = 2.0f;
    float crouchHeightFactor = 0.6f;
    float FlyHeightFactor = 1.2f;
    float crouchChangeSpeed = 4.0f;
    float autoTurnThresholdAngle = 100.0f;
    float autoTurnSpeed = 2.0f;
    vg::PhysicMaterial zeroFrictionMaterial{"ZeroFriction",
                                            0.0f,
                                            0.0f,
                                            0.0f,
                                            vg::PhysicMaterialCombine::Minimum,
                                            vg::PhysicMaterialCombine::Average};
    vg::PhysicMaterial highFrictionMaterial{"HighFriction",
                                            1.0f,
                                            1.0f,
                                            0.0f,
                                            vg::PhysicMaterialCombine::Maximum,
                                            vg::PhysicMaterialCombine::Average};
    float jumpRepeatDelayTime = 0.25f;
    float runCycleLegOffset = 0.2f;
    uint32_t GroundLayerMask = ~0u;
    float groundStickyEffect = 1.0f;
    float climbVelocityLow = 1.0f;
    float climbVelocityMedium = 1.0f;
    float climbVelocityHigh = 1.0f;
    float wallClimbDistanceLow = 0.6f;
    float wallClimbDistanceMedium = 0.6f;
    float wallClimbDistanceHigh = 0.6f;
    LookAtWeights IdlelookAtWeights;
    LookAtWeights AimlookAtWeights;
    LookAtWeights FlyAimlookAtWeights;
    float DefaultSpeedMult = 1.0f;
    float UnderWaterSpeedMult = 0.5f;
  };

  // A climbable obstacle in front of the body.
  struct Obstacle {
    ObstacleType Type = ObstacleType::None;
    vg::Vec3 WallPoint = vg::Vec3::zero();  // the top edge point
    vg::Vec3 WallNormal = vg::Vec3::zero();
    float Height = 0.0f;
    float Distance = 0.0f;
  };

  using Jumping = vg::Event<>;
  using OnFallImpact = std::function<void(vg::Vec3 landingVelocity)>;
  using SuperFlyDelegate = vg::Event<>;

  // Designer fields.
  float jumpPower = 12.0f;
  float airSpeed = 6.0f;
  float airControl = 2.0f;
  float gravityMultiplier = 1.0f;
  float moveToSprintMultiplier = 0.8f;  // walking and running use this share of the sprint input
  float moveSpeedMultiplier = 1.0f;
  float animSpeedMultiplier = 1.0f;
  AdvancedSettings advancedSettings;
  uint32_t ObstaclesLayerMask = ~0u;
  vg::Ref<::SurfaceSensor> SurfaceSensor;  // found among the children when empty
  vg::Ref<vg::Animator> MainAnimator;      // the own animator when empty
  bool useIKLook = true;
  float AnimationMultiplier = 1.0f;  // global speed factor of the body
  vg::TemplateRef SmashPrefab;
  vg::Vec3 SmashOffset{0.0f, 0.0f, 1.0f};
  vg::Ref<vg::SceneObject> CharacterModel;
  bool useGravityMults = false;
  float jumpGravityMultiplier = 1.0f;
  float fallGravityMultiplier = 1.0f;
  float MaxFallSpeed = 110.0f;
  float jumpToFallSpeed = 3.0f;
  float fallToGlideSpeed = 10.0f;
  float MinHeightForGlide = 5.0f;
  bool useSuperheroLandings = false;
  bool EnableClimbWalls = false;
  bool useRope = false;
  bool UseSuperFly = false;
  bool UseRopeWhileFlying = false;
  bool KeepFlyingAfterRagdoll = true;
  bool RDCollInvulOnFly = false;
  bool RDExpInvulOnFly = false;
  float MaxHigh = 100.0f;              // height limit of flight
  float OverHighDamagePerTic = 25.0f;  // per second above MaxHigh
  float turnAnimMult = 1.0f;
  float ExitTimeMultipler = 0.7f;
  std::vector<vg::Ref<vg::SceneObject>> SprintButton;  // on-screen sprint buttons
  std::vector<vg::Ref<vg::SceneObject>> ShootRopeButtons;
  std::vector<vg::Ref<vg::SceneObject>> FlyInputs;

  // Events.
  Jumping JumpEvent;  // the hero charges stamina on it
  vg::Event<> OnGroundEvent;
  vg::Event<> InAirEvent;
  OnFallImpact OnFallImpactCallback;  // landing velocity; set by the hero
  SuperFlyDelegate StartSuperFlyEvent;
  SuperFlyDelegate StopSuperFlyEvent;

  void fixedUpdate() override;  // counts physics steps for the fall-velocity sample
  void onAnimatorMove() override;
  void onAnimatorIK(int layer) override;

  void Initialization();
  void InicializeWithoutDestroyChildAnimator();
  void SetAnimator(vg::Animator* animator);
  void Move(const Input& input);
  void Reset();
  void UpdatePlayerStats();
  // Puts the capsule upright again (after a ragdoll, a flight or a vehicle).
  void SetCapsuleToVertical();
  // The drag of the body back to its start value.
  void ResetDrag();

  // Vehicle animation.
  void GetInOutVehicle(Game::Vehicle::VehicleType vehicleType, bool isGettingIn, bool force,
                       bool isLeft, bool jump, bool jumpInAir);
  void StartInCar(Game::Vehicle::VehicleType vehicleType, bool force, bool driverDead);
  void SetGetInTrigger(Game::Vehicle::VehicleType vehicleType);
  void NotAnimatedGetInOutVehicle(bool on, vg::SceneObject* object);

  // Animation events, called by the clips by name.
  void ExitAnimStart();
  void ExitAnimEnd();
  void ClimbStart();
  void ClimbEnd();
  void Smash();
  void RopeAnimationsFinished();
  void StartTweak();

  // Properties.
  bool IsGettingInOrOut() const { return isGetinOutState; }
  // The get-in clip asked for the bend onto the seat (StartTweak) and it still runs.
  bool TweakStarted() const { return tweakStart; }
  void StopTweak() { tweakStart = false; }
  // Move and animation speed multipliers.
  std::pair<float, float> SpeedMults() const { return {moveSpeedMultiplier, animSpeedMultiplier}; }
  void SetSpeedMults(std::pair<float, float> mults) {
    moveSpeedMultiplier = mults.first;
    animSpeedMultiplier = mults.second;
  }
  bool IsWallClimbing() const { return animState == AnimState::WallClimb; }
  bool IsRopeFlying() const { return ropeIsActive; }
  bool CanStartSuperFly() const { return !IsWallClimbing() && !ropeIsActive; }
  float AirSpeed() const { return airSpeed; }
  AnimState CurAnimState() const { return animState; }
  AnimState DefAnimState() const { return defAnimState; }
  bool hasWall() const { return hasWall_; }
  bool CanShootInCurrentState() const;
  bool NeedSpeedCheckInCurrentState() const;
  bool NeedCollisionCheckInCurrentState() const;
  bool IsGliding() const { return gliding; }
  bool FlyNearWalls() const { return flyNearWalls; }
  bool IsSuperFlying() const { return isSuperFlying; }
  bool IsAming() const { return isAiming; }
  bool OnGround() const { return AnimOnGround; }
  float GetForwardAmount() const { return forwardAmount; }
  float GetStrafeAmount() const { return strafeAmount; }
  float GetTurnAmount() const { return turnAmount; }
  const Obstacle& CurrentObstacle() const { return obstacle; }
  vg::Transform* lookTarget() const;
  void setLookTarget(vg::Transform* target);
  vg::Animator* Animator() const { return animator_; }
  bool CanClimb() const;
  // Whether the animator may take a jump now (see the jump rules in Move).
  bool CanJump() const;

 private:
  void UpdateAnimState();
  void CheckForObstacles();
  void ConvertMoveInput();
  void TurnTowardsCameraForward();
  void ScaleCapsule();
  void ApplyExtraTurnRotation();
  void AnimOnGroundCheck();
  void SetFriction();
  void HandleGroundedVelocities();
  void HandleAirborneVelocities();
  void UpdateAnimator();
  void UpdateMelee();
  void ClimbOverMovement();
  void FaceLookPoint();
  bool ShouldStickToTheGround() const;
  bool RobotInFront() const;
  bool Swimming() const;
  bool Drowning() const;
  bool IsAimingNow() const;
  float SafeTimeScale() const;  // the time scale, 1 when paused
  void SetGravity(bool on);
  void SetCapsuleEnabled(bool on);
  void ReduceRotationToYaw();
  void CacheHashes();
  void AdoptChildAnimator();

  // Parameter hashes.
  struct Hashes {
    int Forward, Turn, Crouch, OnGround, Jump, JumpLeg, Strafe, StrafeDir, Sprint, Reset, Die;
    int ClimbLow, ClimbMedium, ClimbHigh, DoMelee, Melee, MeleeWeaponType, MeleeWeaponAttackSpeed;
    int DoSmash, RangedWeaponType, RangedWeaponShoot, RangedWeaponRecharge;
    int GetIn, GetOut, StartInCar, GetInCar, GetOutCar, ForceGet, JumpOut, DeadInCar;
    int CharacterLeftFromVehicle, VehicleType, IsMoving, NearWall, IsOnWater, ShootRopeFly;
    int ShootRopeDrag, RopeFail, Flying, Gliding, IsFlying, UseSuperheroLandings;
    int GroundedSpeedMultiplier, ShootSpeed;
  };

  Input input;
  bool isGetinOutState = false;
  bool AnimOnGround = true;
  bool ropeIsActive = false;
  bool hasWall_ = false;
  bool gliding = false;
  bool flyNearWalls = false;
  bool isSuperFlying = false;
  bool isAiming = false;
  bool isPlayer = false;
  bool meleePerformed = false;
  bool lookAtOn = true;  // off while a ground smash plays
  bool startClimbEvent = false;
  bool tweakStart = false;
  bool HasNotObstacleRaycast = true;
  bool capsuleWarned = false;
  bool zeroFrictionOn = false;
  bool frictionSet = false;
  float forwardAmount = 0.0f;
  float turnAmount = 0.0f;
  float strafeAmount = 0.0f;
  float climbVelocity = 1.0f;
  float fistsAttackSpeedMultipler = 1.0f;
  float meleeWeaponAttackSpeedMultipler = 1.0f;
  float defaultDrag = 0.0f;
  float originalHeight = 2.0f;
  float lastAirTime = -1.0e9f;
  float FUCounts = 0.0f;
  int climbTrigger = 0;  // a parameter hash waiting to be fired, 0: none
  AnimState animState = AnimState::Move;
  AnimState defAnimState = AnimState::Move;
  Obstacle obstacle;
  vg::Vec3 lookPos = vg::Vec3::zero();
  vg::Vec3 velocity = vg::Vec3::zero();
  vg::Vec3 prevFallVelocity = vg::Vec3::zero();
  vg::Vec3 climbDampVelocity = vg::Vec3::zero();
  Hashes hash_{};
  vg::Animator* animator_ = nullptr;
  vg::Rigidbody* rigidbody_ = nullptr;
  vg::Collider* collider_ = nullptr;
  vg::CapsuleCollider* capsule_ = nullptr;
  ::SurfaceSensor* sensor_ = nullptr;
  Human* human_ = nullptr;
  Player* player_ = nullptr;
  IWeaponController* weaponController_ = nullptr;
  vg::Ref<vg::SceneObject> lookTarget_;
};
