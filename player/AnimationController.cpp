/*
 * Moves an animated character by turning one Input per step into a state, a velocity and animator
 * parameters. Move runs the chain: state, obstacles, input in body axes, turning, capsule, ground,
 * friction, velocities, animator, rigidbody. The steps share animState, velocity, AnimOnGround and
 * the move amounts, so their order matters. In the animation callbacks, onAnimatorMove turns root
 * motion into ground velocity and onAnimatorIK aims the look. Animation events and delayed calls
 * finish climbs and vehicle exits. The set-up has to come first, because Move does nothing without
 * an animator.
 */
#include "player/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/IWeaponController.h"
#include "core/PoolManager.h"
#include "economy/StatsManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "player/Human.h"
#include "player/IHeroCrosshair.h"
#include "player/ILandingExplosion.h"
#include "player/ObstacleHelper.h"
#include "player/Player.h"
#include "player/SurfaceSensor.h"
#include "player/Tweener.h"

namespace {

constexpr float kMovingForward = 0.1f;       // |forward| above this counts as moving
constexpr float kAutoTurnScale = 0.001f;     // degrees of look angle to turn amount
constexpr float kCapsuleHeightSpeed = 4.0f;  // units per second
constexpr float kCapsuleCenterSpeed = 2.0f;
constexpr float kCapsuleTolerance = 0.01f;
constexpr float kStickAheadDistance = 0.7f;  // a step closer than this stops the ground sticking
constexpr float kStickSnapHeight = 0.2f;     // further from the ground: stick at full effect
constexpr float kStickRayHeight = 0.2f;      // the look-ahead ray starts this high above the feet
constexpr float kHeadroomRayBack = 0.2f;     // the jump headroom ray starts this far below the top
constexpr float kHeadroomRayLength = 0.7f;
constexpr float kClimbTurnTime = 0.3f;
constexpr float kClimbTopLift = 0.1f;
constexpr float kAirForwardPush = 0.1f;
constexpr float kAimTurnRate = 10.0f;  // smooth aim: share of the angle per second
constexpr float kRobotCheckDistance = 4.0f;
constexpr int kFallSampleSteps = 5;

// Damping is measured in scaled time, so it shrinks with the time scale to last equally long in
// real time: at scale 0.5 and multiplier 1 it is 0.05 scaled seconds, which is 0.1 real ones. A
// paused game gets the plain 0.1.
float DampTime(float timeScale, float animationMultiplier) {
  return timeScale == 0.0f ? 0.1f : 0.1f * timeScale / animationMultiplier;
}

}  // namespace

void AnimationController::LookAtWeights::describe(vg::TypeBuilder<LookAtWeights>& b) {
  b.field("weight", &LookAtWeights::weight)
      .field("bodyWeight", &LookAtWeights::bodyWeight)
      .field("headWeight", &LookAtWeights::headWeight)
      .field("eyesWeight", &LookAtWeights::eyesWeight)
      .field("clampWeight", &LookAtWeights::clampWeight);
}
VG_REGISTER(AnimationController::LookAtWeights, "AnimationController.LookAtWeights")

void AnimationController::AdvancedSettings::describe(vg::TypeBuilder<AdvancedSettings>& b) {
  using A = AdvancedSettings;
  b.field("stationaryTurnSpeed", &A::stationaryTurnSpeed)
      .field("movingTurnSpeed", &A::movingTurnSpeed)
      .field("headLookResponseSpeed", &A::headLookResponseSpeed)
      .field("crouchHeightFactor", &A::crouchHeightFactor)
      .field("FlyHeightFactor", &A::FlyHeightFactor)
      .field("crouchChangeSpeed", &A::crouchChangeSpeed)
      .field("autoTurnThresholdAngle", &A::autoTurnThresholdAngle)
      .field("autoTurnSpeed", &A::autoTurnSpeed)
      .field("zeroFrictionMaterial", &A::zeroFrictionMaterial)
      .field("highFrictionMaterial", &A::highFrictionMaterial)
      .field("jumpRepeatDelayTime", &A::jumpRepeatDelayTime)
      .field("runCycleLegOffset", &A::runCycleLegOffset)
      .field("GroundLayerMask", &A::GroundLayerMask)
      .field("groundStickyEffect", &A::groundStickyEffect)
      .field("climbVelocityLow", &A::climbVelocityLow)
      .field("climbVelocityMedium", &A::climbVelocityMedium)
      .field("climbVelocityHigh", &A::climbVelocityHigh)
      .field("wallClimbDistanceLow", &A::wallClimbDistanceLow)
      .field("wallClimbDistanceMedium", &A::wallClimbDistanceMedium)
      .field("wallClimbDistanceHigh", &A::wallClimbDistanceHigh)
      .field("IdlelookAtWeights", &A::IdlelookAtWeights)
      .field("AimlookAtWeights", &A::AimlookAtWeights)
      .field("FlyAimlookAtWeights", &A::FlyAimlookAtWeights)
      .field("DefaultSpeedMult", &A::DefaultSpeedMult)
      .field("UnderWaterSpeedMult", &A::UnderWaterSpeedMult);
}
VG_REGISTER(AnimationController::AdvancedSettings, "AnimationController.AdvancedSettings")

void AnimationController::describe(vg::TypeBuilder<AnimationController>& b) {
  using C = AnimationController;
  b.field("jumpPower", &C::jumpPower)
      .field("airSpeed", &C::airSpeed)
      .field("airControl", &C::airControl)
      .field("gravityMultiplier", &C::gravityMultiplier)
      .field("moveToSprintMultiplier", &C::moveToSprintMultiplier)
      .field("moveSpeedMultiplier", &C::moveSpeedMultiplier)
      .field("animSpeedMultiplier", &C::animSpeedMultiplier)
      .field("advancedSettings", &C::advancedSettings)
      .field("ObstaclesLayerMask", &C::ObstaclesLayerMask)
      .field("SurfaceSensor", &C::SurfaceSensor)
      .field("MainAnimator", &C::MainAnimator)
      .field("useIKLook", &C::useIKLook)
      .field("AnimationMultiplier", &C::AnimationMultiplier)
      .field("SmashPrefab", &C::SmashPrefab)
      .field("SmashOffset", &C::SmashOffset)
      .field("CharacterModel", &C::CharacterModel)
      .field("useGravityMults", &C::useGravityMults)
      .field("jumpGravityMultiplier", &C::jumpGravityMultiplier)
      .field("fallGravityMultiplier", &C::fallGravityMultiplier)
      .field("MaxFallSpeed", &C::MaxFallSpeed)
      .field("jumpToFallSpeed", &C::jumpToFallSpeed)
      .field("fallToGlideSpeed", &C::fallToGlideSpeed)
      .field("MinHeightForGlide", &C::MinHeightForGlide)
      .field("useSuperheroLandings", &C::useSuperheroLandings)
      .field("EnableClimbWalls", &C::EnableClimbWalls)
      .field("useRope", &C::useRope)
      .field("UseSuperFly", &C::UseSuperFly)
      .field("UseRopeWhileFlying", &C::UseRopeWhileFlying)
      .field("KeepFlyingAfterRagdoll", &C::KeepFlyingAfterRagdoll)
      .field("RDCollInvulOnFly", &C::RDCollInvulOnFly)
      .field("RDExpInvulOnFly", &C::RDExpInvulOnFly)
      .field("MaxHigh", &C::MaxHigh)
      .field("OverHighDamagePerTic", &C::OverHighDamagePerTic)
      .field("turnAnimMult", &C::turnAnimMult)
      .field("ExitTimeMultipler", &C::ExitTimeMultipler)
      .field("SprintButton", &C::SprintButton)
      .field("ShootRopeButtons", &C::ShootRopeButtons)
      .field("FlyInputs", &C::FlyInputs);
  // These are reachable by name. ExitAnimEnd is also passed as a string to invoke() further down,
  // so a rename has to change both places.
  b.method("ExitAnimStart", &C::ExitAnimStart)
      .method("ExitAnimEnd", &C::ExitAnimEnd)
      .method("ClimbStart", &C::ClimbStart)
      .method("ClimbEnd", &C::ClimbEnd)
      .method("Smash", &C::Smash)
      .method("RopeAnimationsFinished", &C::RopeAnimationsFinished)
      .method("StartTweak", &C::StartTweak);
}
VG_REGISTER(AnimationController, "AnimationController")

// ---------------------------------------------------------------------------
// Set-up

void AnimationController::InicializeWithoutDestroyChildAnimator() {
  // The order counts: the player and the weapon controller are derived from the human, and the
  // capsule from the collider. Each is looked up again on every call, so this can be repeated
  // after the body's components change.
  rigidbody_ = getComponent<vg::Rigidbody>();
  if (rigidbody_) defaultDrag = rigidbody_->drag;
  collider_ = getComponent<vg::Collider>();
  capsule_ = dynamic_cast<vg::CapsuleCollider*>(collider_);
  human_ = getComponent<Human>();
  player_ = dynamic_cast<Player*>(human_);
  isPlayer = player_ != nullptr;
  weaponController_ = human_ ? human_->GetWeaponController() : nullptr;
  if (!weaponController_) weaponController_ = getComponent<IWeaponController>();
  sensor_ = SurfaceSensor.get();
  if (!sensor_) sensor_ = object().getComponentInChildren<::SurfaceSensor>(true);
  animator_ = MainAnimator.get();
  if (!animator_) animator_ = getComponent<vg::Animator>();
  if (capsule_) {
    originalHeight = capsule_->height;
    // Centring at half the height puts the capsule's bottom at the body's origin: a height of 1.8
    // gives a centre of 0.9. ScaleCapsule keeps the same relation.
    capsule_->setCenter(vg::Vec3::up() * (originalHeight * 0.5f));
  } else if (!capsuleWarned) {
    capsuleWarned = true;
    vg::log::error(std::string(collider_ ? collider_->object().name() : object().name()) +
                       " collider cannot be cast to CapsuleCollider",
                   &object());
  }
  CacheHashes();
}

// The body's own animator has to be known before the child's is adopted, or the two could not be
// told apart. The stats come last because they need player_.
void AnimationController::Initialization() {
  InicializeWithoutDestroyChildAnimator();
  AdoptChildAnimator();
  UpdatePlayerStats();
}

void AnimationController::AdoptChildAnimator() {
  // The model's own animator hands its rig over to the body's animator,
  // which then binds the bones of the whole tree.
  for (vg::Animator* child : object().getComponentsInChildren<vg::Animator>(true)) {
    if (child == animator_ || &child->object() == &object()) continue;
    if (!animator_) {
      animator_ = object().addComponent<vg::Animator>();
    }
    // A controller already set on the body's animator wins over the one from the model.
    if (!animator_->hasController() && child->hasController())
      animator_->setController(child->Controller);
    // The child goes at once, not at the end of the frame, so that it no longer drives the bones
    // when the rebind takes them over. The loop then stops: one foreign animator is adopted per
    // call.
    vg::engine().destroyImmediate(child);
    animator_->rebind();
    break;
  }
}

// Both the working pointer and the public link are set, so a later set-up, which reads
// MainAnimator first, finds the same animator again.
void AnimationController::SetAnimator(vg::Animator* animator) {
  animator_ = animator;
  MainAnimator = animator;
}

void AnimationController::CacheHashes() {
  auto h = [](const char* n) { return vg::Animator::stringToHash(n); };
  // The hashes are assigned by position, so this list must keep the order of the fields in Hashes.
  // A swap of two names would still compile and drive the wrong parameters.
  hash_ = Hashes{h("Forward"),
                 h("Turn"),
                 h("Crouch"),
                 h("OnGround"),
                 h("Jump"),
                 h("JumpLeg"),
                 h("Strafe"),
                 h("StrafeDir"),
                 h("Sprint"),
                 h("Reset"),
                 h("Die"),
                 h("ClimbLow"),
                 h("ClimbMedium"),
                 h("ClimbHigh"),
                 h("DoMelee"),
                 h("Melee"),
                 h("MeleeWeaponType"),
                 h("MeleeWeaponAttackSpeed"),
                 h("DoSmash"),
                 h("RangedWeaponType"),
                 h("RangedWeaponShoot"),
                 h("RangedWeaponRecharge"),
                 h("GetIn"),
                 h("GetOut"),
                 h("StartInCar"),
                 h("GetInCar"),
                 h("GetOutCar"),
                 h("ForceGet"),
                 h("JumpOut"),
                 h("DeadInCar"),
                 h("CharacterLeftFromVehicle"),
                 h("VehicleType"),
                 h("IsMoving"),
                 h("NearWall"),
                 h("IsOnWater"),
                 h("ShootRopeFly"),
                 h("ShootRopeDrag"),
                 h("RopeFail"),
                 h("Flying"),
                 h("Gliding"),
                 h("IsFlying"),
                 h("UseSuperheroLandings"),
                 h("GroundedSpeedMultiplier"),
                 h("ShootSpeed")};
}

void AnimationController::UpdatePlayerStats() {
  StatsManager* stats = player_ ? player_->Stats() : nullptr;
  if (!stats) return;
  const float speed = stats->GetPlayerStat(StatsList::MeleeWeaponAttackSpeed);
  // A missing or zero stat keeps the previous multiplier, so the melee animation is not stopped by
  // a speed of 0.
  if (speed > 0.0f) meleeWeaponAttackSpeedMultipler = speed;
}

// ---------------------------------------------------------------------------
// Per step

void AnimationController::fixedUpdate() {
  // Counts physics steps for the fall sampling in AnimOnGroundCheck, which also resets it.
  FUCounts += 1.0f;
}

void AnimationController::Move(const Input& in) {
  if (!animator_) return;
  // The input is copied because later steps change it: ConvertMoveInput scales the move vectors,
  // and the jump and air code then read the scaled values.
  input = in;  // super-flight is managed here once it exists (UseSuperFly stays off)

  UpdateAnimState();
  if (!isSuperFlying) CheckForObstacles();

  lookPos = input.lookPos;
  // The steps below work on this copy, and it is written back once at the end. A velocity set
  // directly on the rigidbody in between would be overwritten.
  velocity = rigidbody_ ? rigidbody_->velocity() : vg::Vec3::zero();

  // Needs isAiming, which UpdateAnimState has just refreshed. The amounts it sets are then used by
  // both turning steps and by the animator.
  ConvertMoveInput();
  TurnTowardsCameraForward();
  ScaleCapsule();
  ApplyExtraTurnRotation();
  AnimOnGroundCheck();
  SetFriction();

  if (!(isPlayer && isSuperFlying)) {
    // In water the airborne branch is skipped even though the feet touch nothing, so a swimmer
    // goes through the grounded handling and gets no fall or air control.
    if (!AnimOnGround && !Swimming())
      HandleAirborneVelocities();
    else if (ShouldStickToTheGround())
      HandleGroundedVelocities();
  }
  // The wall-climb check and the rope stage come here once those moves exist
  // (EnableClimbWalls and useRope stay off until then).

  // Climbing over moves the body by the climb itself; nothing else may push it.
  if (animState == AnimState::Obstacle && startClimbEvent) velocity = vg::Vec3::zero();

  UpdateAnimator();
  if (rigidbody_) rigidbody_->setVelocity(velocity);
}

void AnimationController::UpdateAnimState() {
  // defAnimState is the state the body falls back to when nothing special is asked for. It follows
  // isSuperFlying here, before the switch, so the switch already returns to the right one.
  if (defAnimState == AnimState::Fly && !isSuperFlying) {
    defAnimState = AnimState::Move;
    vg::log::info("animator is moving", &object());
  } else if (defAnimState == AnimState::Move && isSuperFlying) {
    defAnimState = AnimState::Fly;
  }

  const bool aim = input.AttackState.Aim;
  switch (animState) {
    case AnimState::Move:
    case AnimState::MoveAim:
    case AnimState::Crouch:
    case AnimState::Fly:
    case AnimState::FlyAim: {
      const bool flying = animState == AnimState::Fly || animState == AnimState::FlyAim;
      // The order is the priority: death beats crouch, crouch beats aim. Holding crouch and aim
      // together on the ground gives Crouch, while in flight crouch is ignored and the same input
      // gives FlyAim.
      if (input.die)
        animState = AnimState::Death;
      else if (input.crouch && !flying)
        animState = AnimState::Crouch;
      else if (aim)
        animState = flying ? AnimState::FlyAim : AnimState::MoveAim;
      else
        animState = defAnimState;
      break;
    }
    case AnimState::Jump:
      if (isSuperFlying) animState = AnimState::Fly;
      break;
    case AnimState::Death:
      if (input.reset) animState = defAnimState;
      break;
    // Obstacle and the other states not listed are not left through input. A climb, for example,
    // ends in ClimbEnd.
    default:
      break;
  }
  isAiming = IsAimingNow();
}

// Climbing shares the jump button and needs the ground. AnimOnGround here is still the result of
// the previous step, because the ground check comes later in Move.
bool AnimationController::CanClimb() const {
  if (!input.jump || ropeIsActive || !AnimOnGround) return false;
  switch (animState) {
    case AnimState::Crouch:
    case AnimState::Death:
    case AnimState::Obstacle:
    case AnimState::Jump:
    case AnimState::WallClimb:
    case AnimState::Fly:
    case AnimState::FlyAim:
      return false;
    default:
      return true;
  }
}

void AnimationController::CheckForObstacles() {
  if (!CanClimb()) return;
  vg::Transform& t = transform();
  obstacle = ObstacleHelper::FindObstacle(t.position(), t.forward(), 3.0f,
                                          ObstacleHelper::MaxmaxHeightObstacle, ObstaclesLayerMask);
  if (obstacle.Type != ObstacleType::ObstacleLow && obstacle.Type != ObstacleType::ObstacleMedium)
    return;
  const bool low = obstacle.Type == ObstacleType::ObstacleLow;
  // Entering Obstacle also uses up the jump press: CanJump refuses this state, so the body does
  // not climb and jump in the same step.
  animState = AnimState::Obstacle;
  climbTrigger = low ? hash_.ClimbLow : hash_.ClimbMedium;
  climbVelocity = low ? advancedSettings.climbVelocityLow : advancedSettings.climbVelocityMedium;
  // The body is not lifted until the animation calls ClimbStart; up to then only the turn towards
  // the wall runs.
  startClimbEvent = false;
  climbDampVelocity = vg::Vec3::zero();
  // The wall's normal points towards the body, so its opposite faces the wall. Dropping the height
  // keeps the body upright, and a normal that is almost vertical leaves no direction to turn to.
  vg::Vec3 face = -obstacle.WallNormal;
  face.y = 0.0f;
  if (face.sqrLength() > 1e-6f)
    Tweener::Instance().RotateTo(t, vg::Quat::lookRotation(face.normalized()), kClimbTurnTime);
}

// A reload suspends aiming for turning and looking, although animState stays MoveAim or FlyAim, so
// the aim resumes by itself when the reload ends.
bool AnimationController::IsAimingNow() const {
  return (animState == AnimState::MoveAim || animState == AnimState::FlyAim) &&
         input.AttackState.RangedAttackState != RangedAttackState::Recharge;
}

void AnimationController::ConvertMoveInput() {
  // Without sprint the move is scaled down: with a multiplier of 0.5, a full stick gives a forward
  // amount of 0.5.
  if (!input.sprint) {
    input.camMove = input.camMove * moveToSprintMultiplier;
    input.inputMove = input.inputMove * moveToSprintMultiplier;
  }
  const vg::Vec3 local = transform().inverseTransformDirection(input.camMove);
  // While aiming, the raw stick drives forward and strafe and the body does not turn by it.
  // Otherwise the camera-relative move is seen from the body: a move straight to its right gives
  // forward 0, strafe 1 and a turn of about 1.57 radians.
  if (isAiming || (isSuperFlying && !input.sprint)) {
    forwardAmount = input.inputMove.y;
    strafeAmount = input.inputMove.x;
    turnAmount = 0.0f;
  } else {
    forwardAmount = local.z;
    strafeAmount = local.x;
    turnAmount = std::atan2(local.x, local.z);
  }
}

void AnimationController::TurnTowardsCameraForward() {
  // Only a body that is not moving forward or back turns to the look point; otherwise the move
  // direction alone decides the turn.
  if (std::fabs(forwardAmount) >= 0.01f) return;
  const vg::Vec3 local = transform().inverseTransformPoint(lookPos);
  const float angle = std::atan2(local.x, local.z) * vg::math::rad2deg;
  // Small angles are ignored so the body does not fidget. Beyond the threshold, 90 degrees at an
  // autoTurnSpeed of 2 adds 0.18 to the turn amount.
  if (std::fabs(angle) > advancedSettings.autoTurnThresholdAngle)
    turnAmount += angle * advancedSettings.autoTurnSpeed * kAutoTurnScale;
}

void AnimationController::ScaleCapsule() {
  if (!capsule_) return;
  float factor = 1.0f;
  if (animState == AnimState::Crouch && AnimOnGround)
    factor = advancedSettings.crouchHeightFactor;
  else if (animState == AnimState::Fly || animState == AnimState::FlyAim)
    factor = advancedSettings.FlyHeightFactor;
  // The centre travels half as far as the height and at half the speed, so both arrive together
  // and the feet stay put. From 1.8 to 0.9 the height takes 0.9 / 4 = 0.225 seconds, and the
  // centre 0.45 / 2, the same.
  const float dt = vg::Time::deltaTime();
  const float target = originalHeight * factor;
  if (std::fabs(capsule_->height - target) > kCapsuleTolerance)
    capsule_->setHeight(vg::math::moveTowards(capsule_->height, target, kCapsuleHeightSpeed * dt));
  const vg::Vec3 center = vg::Vec3::up() * (target * 0.5f);
  if (!vg::approxEqual(capsule_->center, center))
    capsule_->setCenter(vg::moveTowards(capsule_->center, center, kCapsuleCenterSpeed * dt));
}

void AnimationController::ApplyExtraTurnRotation() {
  // MoveAim is left out because FaceLookPoint sets its rotation outright; an extra turn here would
  // fight with it.
  if (animState != AnimState::Move && animState != AnimState::Crouch && animState != AnimState::Fly)
    return;
  const auto& a = advancedSettings;
  // The turn speed blends with the forward amount: 0 gives the standing speed, 1 the moving speed.
  const float turnSpeed = vg::math::lerp(a.stationaryTurnSpeed, a.movingTurnSpeed, forwardAmount);
  float yaw = turnAmount * turnSpeed * vg::Time::deltaTime() * AnimationMultiplier;
  yaw /= SafeTimeScale();  // turning keeps its real-time speed in slow motion
  // A NaN rotation would spoil the transform and each later step that reads it, so the turn is
  // dropped and its inputs are logged.
  if (std::isnan(yaw)) {
    vg::log::error(" stationaryTurnSpeed = " + std::to_string(a.stationaryTurnSpeed) +
                       "\n movingTurnSpeed = " + std::to_string(a.movingTurnSpeed) +
                       "\n forwardAmount = " + std::to_string(forwardAmount),
                   &object());
    return;
  }
  if (yaw != 0.0f) transform().rotate(vg::Vec3{0.0f, yaw, 0.0f});
}

// A paused game counts as scale 1, so callers can divide by the result.
float AnimationController::SafeTimeScale() const {
  const float s = vg::Time::timeScale();
  return s == 0.0f ? 1.0f : s;
}

bool AnimationController::Swimming() const {
  return human_ && human_->IsSwiming;
}

bool AnimationController::Drowning() const {
  return human_ && human_->IsDrowning;
}

bool AnimationController::ShouldStickToTheGround() const {
  return !ropeIsActive && animState != AnimState::WallClimb;
}

void AnimationController::SetGravity(bool on) {
  if (rigidbody_ && rigidbody_->useGravity != on) rigidbody_->setUseGravity(on);
}

void AnimationController::SetCapsuleEnabled(bool on) {
  if (collider_) collider_->setEnabled(on);
}

// Removes pitch and roll and keeps the heading. A body facing straight up or down has no heading
// to keep, so it is left alone.
void AnimationController::ReduceRotationToYaw() {
  vg::Vec3 f = transform().forward();
  f.y = 0.0f;
  if (f.sqrLength() < 1e-8f) return;
  const vg::Quat yaw = vg::Quat::lookRotation(f.normalized());
  if (rigidbody_)
    rigidbody_->setRotation(yaw);
  else
    transform().setRotation(yaw);
}

void AnimationController::AnimOnGroundCheck() {
  // During a climb, ClimbStart and ClimbEnd own gravity and the capsule, so the ground check must
  // not touch them.
  if (animState == AnimState::Obstacle) return;
  const bool wasOnGround = AnimOnGround;
  vg::Transform& t = transform();

  // In water the body is put in Move, whatever state was chosen earlier in the step.
  if (Swimming() && !ropeIsActive) animState = AnimState::Move;

  // Something close ahead: no sticking, or the body would be pulled into a step.
  HasNotObstacleRaycast = !vg::Physics::raycast(
      t.position() + vg::Vec3::up() * kStickRayHeight, t.forward(), kStickAheadDistance,
      advancedSettings.GroundLayerMask, vg::QueryTriggers::Ignore);

  // Gravity is decided over the whole check and written once.
  bool gravity = rigidbody_ && rigidbody_->useGravity;
  // Rising faster than half the jump speed counts as a take-off. With a jumpPower of 6 and both
  // multipliers at 1, anything from 3 upwards skips the sensor, which may still see the ground
  // just after the jump.
  const float threshold = AnimationMultiplier * jumpPower * SafeTimeScale() * 0.5f;
  bool sensorTest = true;
  if (velocity.y < threshold) {
    // This is a default that the sensor overrides below. A body without a sensor therefore stays
    // airborne.
    AnimOnGround = false;
    if (!isSuperFlying && !Swimming()) gravity = true;
  } else if (isSuperFlying) {
    AnimOnGround = false;
  } else {
    sensorTest = false;  // a take-off is not cut short
  }

  if (sensorTest && sensor_) {
    AnimOnGround = sensor_->AboveGround();
    // Events fire on the change between two checks, not while a state lasts, which is why
    // wasOnGround is read before anything is written.
    if (wasOnGround && !AnimOnGround) InAirEvent.invoke();
    if (!wasOnGround && AnimOnGround) OnGroundEvent.invoke();
    if (AnimOnGround && ShouldStickToTheGround() && !isSuperFlying) {
      if (velocity.y <= 0.0f && HasNotObstacleRaycast && rigidbody_) {
        const vg::Vec3 pos = rigidbody_->position();
        const float ground = sensor_->CurrGroundSurfaceHeight();
        // The pull to the ground grows with forward speed and never drops below 0.1. At speed 2,
        // sticky effect 5 and a step of 0.02 it moves up to 2 * 0.02 * 5 = 0.2; further than the
        // snap height from the ground it uses 5 in place of 2 and moves up to 0.5.
        float s = std::max(vg::dot(velocity, t.forward()), 0.1f);
        if (std::fabs(pos.y - ground) > kStickSnapHeight)
          s = std::max(s, advancedSettings.groundStickyEffect);
        const float step = AnimationMultiplier * s * vg::Time::deltaTime() *
                           advancedSettings.groundStickyEffect / SafeTimeScale();
        // Only the height changes. moveTowards stops at the ground, so a long step cannot push the
        // body through it.
        rigidbody_->setPosition(vg::moveTowards(pos, {pos.x, ground, pos.z}, step));
        ReduceRotationToYaw();
      }
      gliding = false;
      // A body held at ground height needs no gravity; left on, it would keep building up downward
      // speed.
      gravity = false;
      if (animState == AnimState::Jump) animState = defAnimState;
    }
  } else if (sensorTest) {
    if (wasOnGround) InAirEvent.invoke();
  }

  // Water has the last word, after the branches above may have asked for gravity.
  if (Swimming() && !ropeIsActive) gravity = false;
  SetGravity(gravity);

  if (!AnimOnGround) lastAirTime = vg::Time::time();
  if (!wasOnGround && AnimOnGround && !isSuperFlying) {
    // The landing reports the sampled velocity, because the current one may already have been
    // changed by the impact. It is in the body's own axes and freed of the animation multiplier.
    if (OnFallImpactCallback) OnFallImpactCallback(prevFallVelocity / AnimationMultiplier);
    // Landing drops the sideways speed of the flight; on the ground, root motion supplies it
    // again.
    velocity.x = 0.0f;
    velocity.z = 0.0f;
  }

  // Sampled every few steps, so a landing sees the velocity from before the impact.
  if (FUCounts >= kFallSampleSteps) {
    FUCounts = 0.0f;
    if (rigidbody_) prevFallVelocity = t.inverseTransformDirection(rigidbody_->velocity());
  }
}

void AnimationController::SetFriction() {
  if (!collider_) return;
  bool zero = true;
  // High friction holds a standing body in place, on a slope for instance. Moving, falling or
  // flying needs zero friction, or the capsule would catch on walls and drag on the floor.
  if (AnimOnGround && !isSuperFlying && input.camMove.sqrLength() == 0.0f) zero = false;
  // The material is written only on a change; frictionSet forces the first write, when
  // zeroFrictionOn does not yet describe the collider.
  if (!frictionSet || zero != zeroFrictionOn) {
    collider_->setMaterial(zero ? advancedSettings.zeroFrictionMaterial
                                : advancedSettings.highFrictionMaterial);
    zeroFrictionOn = zero;
    frictionSet = true;
  }
  if (zero && rigidbody_) {
    // A body without friction could be tipped over by contacts, so its tilt is frozen. Constraints
    // already set are kept.
    const uint32_t c = rigidbody_->constraints | vg::FreezeRotationX | vg::FreezeRotationZ;
    if (c != rigidbody_->constraints) rigidbody_->setConstraints(c);
  }
}

bool AnimationController::CanJump() const {
  if (!animator_) return false;
  if (!animator_->currentStateInfo(0).isName("Grounded")) return false;
  // lastAirTime is renewed on each airborne step, so the difference is the time spent on the
  // ground since landing.
  if (vg::Time::time() - lastAirTime <= advancedSettings.jumpRepeatDelayTime) return false;
  if (animState != AnimState::Move && animState != AnimState::Jump &&
      animState != AnimState::WallClimb && animState != AnimState::GetInOutVehicle)
    return false;
  // No room above the head: no jump.
  const vg::Transform& t = transform();
  // With a centre of 0.9 and a height of 1.8 the top is 1.8. The ray starts inside the head at 1.6
  // and ends at 2.3, so it asks for 0.5 of free space above.
  float top = originalHeight;
  if (capsule_) top = capsule_->center.y + capsule_->height * 0.5f;
  const vg::Vec3 start = t.transformPoint(vg::Vec3::up() * (top - kHeadroomRayBack));
  return !vg::Physics::raycast(start, t.up(), kHeadroomRayLength, advancedSettings.GroundLayerMask,
                               vg::QueryTriggers::Ignore);
}

void AnimationController::HandleGroundedVelocities() {
  velocity.y = 0.0f;
  // Without input the body stops at once instead of sliding on.
  if (input.camMove.sqrLength() == 0.0f) {
    velocity.x = 0.0f;
    velocity.z = 0.0f;
  }
  if (input.jump && CanJump()) {
    JumpEvent.invoke();
    // Cleared here so that the animator sees the take-off in this same step; the ground check has
    // already run.
    AnimOnGround = false;
    animState = AnimState::Jump;
    // The jump takes its direction from the camera-relative move, replacing the running speed. The
    // upward part is set on the next line, after this overwrite.
    velocity = input.camMove * (airSpeed * AnimationMultiplier);
    velocity.y = jumpPower;
    velocity = velocity / SafeTimeScale();  // the arc keeps its real-time shape in slow motion
  }
  if (vg::SceneObject* model = CharacterModel.get())
    model->transform().setLocalRotation(vg::Quat::identity());
}

void AnimationController::HandleAirborneVelocities() {
  if (!ropeIsActive && animState != AnimState::WallClimb) SetGravity(true);
  if (useGravityMults) {
    // Move while airborne means falling: a player's jump turns into Move further down once it
    // drops fast enough.
    gravityMultiplier =
        animState == AnimState::Move ? fallGravityMultiplier : jumpGravityMultiplier;
  } else {
    // Air steering eases towards the wanted speed and leaves the height alone: a step of 0.02 with
    // an airControl of 5 closes 10 percent of the gap. With useGravityMults on, this steering is
    // not applied.
    const vg::Vec3 target{input.camMove.x * airSpeed, velocity.y, input.camMove.z * airSpeed};
    velocity = vg::lerp(velocity, target, vg::Time::deltaTime() * airControl);
  }
  // The engine already applies gravity once, so only the difference is added. A multiplier of 2
  // adds one more g times the mass, for 2 g in total.
  if (rigidbody_ && rigidbody_->useGravity && gravityMultiplier != 1.0f) {
    const vg::Vec3 g = vg::Physics::gravity();
    rigidbody_->addForce((g * gravityMultiplier - g) * rigidbody_->mass);
  }
  if (isPlayer) {
    velocity = velocity + transform().forward() * kAirForwardPush;
    // With a jumpToFallSpeed of 5, a downward speed of 5.1 ends the jump, and from the next step
    // the fall multiplier applies. The cap below then limits the fall to MaxFallSpeed.
    if (animState == AnimState::Jump && velocity.y < -jumpToFallSpeed) animState = AnimState::Move;
    velocity.y = std::max(velocity.y, -MaxFallSpeed);
  }
}

void AnimationController::UpdateAnimator() {
  vg::Animator& a = *animator_;
  if (!a.isInitialized()) return;
  const float scale = vg::Time::timeScale();
  const float dt = vg::Time::deltaTime();
  const float damp = DampTime(scale, AnimationMultiplier);
  const bool swimming = Swimming();

  a.setBool(hash_.Flying, false);  // the rope is not in this body's moves yet
  // In a plain fall physics moves the body, so root motion is off; otherwise the air animation
  // would add its own movement.
  a.ApplyRootMotion = AnimOnGround || isSuperFlying || swimming;
  a.setBool(hash_.NearWall, hasWall_);
  a.setBool(hash_.Gliding, gliding);
  a.setBool(hash_.UseSuperheroLandings, useSuperheroLandings);
  a.setBool(hash_.Strafe, input.AttackState.Aim);
  a.setFloat(hash_.StrafeDir, strafeAmount);

  a.setFloat(hash_.Forward, forwardAmount, damp, dt);

  const bool drowning = Drowning();
  a.setBool(hash_.IsOnWater, swimming && !(human_ && human_->IsTransformer && drowning));
  a.setBool(hash_.Sprint, input.sprint);
  a.setBool(hash_.IsFlying, isSuperFlying);
  if (human_ && human_->IsTransformer)
    a.setFloat(hash_.GroundedSpeedMultiplier,
               drowning ? advancedSettings.UnderWaterSpeedMult : advancedSettings.DefaultSpeedMult);
  const bool moving = strafeAmount != 0.0f || std::fabs(forwardAmount) > kMovingForward;
  a.setBool(hash_.IsMoving, moving);

  // While aiming, Turn and Crouch keep their last values, since the strafe parameters drive the
  // body.
  if (!isAiming) {
    a.setFloat(hash_.Turn, turnAmount * turnAnimMult, damp, dt);
    a.setBool(hash_.Crouch, animState == AnimState::Crouch);
  }

  // Each trigger clears the other, so an old one that was not consumed cannot fire later. When
  // both are asked for, Die wins because it comes second.
  if (input.reset) {
    a.setTrigger(hash_.Reset);
    a.resetTrigger(hash_.Die);
  }
  if (input.die) {
    a.setTrigger(hash_.Die);
    a.resetTrigger(hash_.Reset);
  }
  a.setBool(hash_.OnGround, AnimOnGround);
  // The vertical speed is sent only in the air, so the landing blend keeps the last value instead
  // of dropping to 0.
  if (!AnimOnGround && !swimming) a.setFloat(hash_.Jump, velocity.y);
  // The climb trigger is sent once and then cleared; CheckForObstacles sets it earlier in the same
  // Move.
  if (climbTrigger != 0) {
    a.setTrigger(climbTrigger);
    climbTrigger = 0;
  }

  if (AnimOnGround) {
    // The fraction of the run cycle tells which leg leads when a jump starts. At a normalized time
    // of 3.4 with an offset of 0.2 the fraction is 0.6, so JumpLeg becomes minus the forward
    // amount.
    const float cycle = vg::math::repeat(
        a.currentStateInfo(0).normalizedTime + advancedSettings.runCycleLegOffset, 1.0f);
    a.setFloat(hash_.JumpLeg, (cycle < 0.5f ? 1.0f : -1.0f) * forwardAmount);
  }

  float speed = 1.0f;
  if (animSpeedMultiplier >= 1.0f && AnimOnGround && moving && !isSuperFlying)
    speed = animSpeedMultiplier;
  // Dividing by the time scale keeps animations at real-time pace: at scale 0.5 the animator runs
  // at speed 2. At scale 0 the division is skipped.
  if (scale != 0.0f) speed /= scale;
  a.setSpeed(speed * AnimationMultiplier);

  UpdateMelee();

  const ::AttackState& s = input.AttackState;
  a.setBool(hash_.RangedWeaponShoot, s.RangedAttackState == RangedAttackState::Shoot);
  a.setInteger(hash_.RangedWeaponType, s.RangedWeaponType);
  a.setBool(hash_.RangedWeaponRecharge, s.RangedAttackState == RangedAttackState::Recharge);
}

void AnimationController::UpdateMelee() {
  vg::Animator& a = *animator_;
  const ::AttackState& s = input.AttackState;
  IHeroCrosshair* crosshair = isPlayer ? IHeroCrosshair::Current() : nullptr;
  // Reset on each call, so a smash suppresses the look only for as long as it is asked for.
  lookAtOn = true;
  a.setBool(hash_.DoSmash, false);
  if (s.MeleeAttackState == MeleeAttackState::None) {
    // DoMelee is cleared once after an attack. The crosshair comes back on the following call, not
    // on this one.
    if (meleePerformed) {
      meleePerformed = false;
      a.setBool(hash_.DoMelee, false);
    } else if (crosshair) {
      crosshair->ShowCrosshair(true);
    }
    return;
  }
  if (crosshair) crosshair->ShowCrosshair(false);
  // A smash needs its prefab and no player or robot close ahead; in the other cases the normal
  // melee animation plays.
  if (!SmashPrefab || RobotInFront()) {
    meleePerformed = true;
    a.setBool(hash_.DoMelee, true);
    a.setFloat(hash_.MeleeWeaponAttackSpeed, meleeWeaponAttackSpeedMultipler);
    a.setInteger(hash_.Melee, static_cast<int>(s.MeleeAttackState));
    a.setInteger(hash_.MeleeWeaponType, s.MeleeWeaponType);
  } else {
    lookAtOn = false;
    a.setBool(hash_.DoMelee, false);
    a.setBool(hash_.DoSmash, true);
  }
}

// Only the first thing the ray hits counts, so a wall in between hides a robot behind it. The ray
// starts above the feet by the length of the shoot offset, or at the feet without a human.
bool AnimationController::RobotInFront() const {
  const vg::Transform& t = transform();
  const float lift = human_ ? human_->NPCShootVectorOffset().length() : 0.0f;
  IHeroCrosshair* crosshair = IHeroCrosshair::Current();
  const uint32_t mask =
      crosshair ? crosshair->ShootingLayerMask() : vg::Physics::kDefaultRaycastLayers;
  vg::RaycastHit hit;
  if (!vg::Physics::raycast(t.position() + vg::Vec3::up() * lift, t.forward(), hit,
                            kRobotCheckDistance, mask))
    return false;
  vg::SceneObject* o = hit.object();
  return o && (o->compareTag("Player") || o->compareTag("Robot"));
}

// ---------------------------------------------------------------------------
// After animation

void AnimationController::onAnimatorMove() {
  // During a vehicle move the body must not be driven by root motion.
  if (!animator_ || isGetinOutState) return;
  const float dt = vg::Time::deltaTime();
  switch (animState) {
    case AnimState::Obstacle:
      ClimbOverMovement();
      break;
    case AnimState::WallClimb:
      break;  // wall climbing moves the body itself
    default: {
      if (animState == AnimState::MoveAim) FaceLookPoint();
      if (isSuperFlying || !rigidbody_) break;  // flight moves the body itself
      // In MoveAim the rotation was just set by FaceLookPoint, and the animation's own turn would
      // push it off target.
      if (animState != AnimState::MoveAim && animator_->deltaRotation() != vg::Quat::identity())
        rigidbody_->setRotation(animator_->deltaRotation() * rigidbody_->rotation());
      if ((AnimOnGround || Swimming()) && dt > 0.0f && vg::Time::timeScale() != 0.0f) {
        // Root motion is a distance per frame, so it is divided by the frame time: 0.1 in 0.02
        // seconds is 5 units per second. This replaces the velocity that Move wrote, and the
        // vertical part is dropped. The test above avoids a division by zero in a pause.
        vg::Vec3 v = animator_->deltaPosition() * (moveSpeedMultiplier * AnimationMultiplier / dt);
        v.y = 0.0f;
        rigidbody_->setVelocity(v);
      }
      break;
    }
  }
  isAiming = IsAimingNow();
}

void AnimationController::FaceLookPoint() {
  vg::Vec3 dir = lookPos - transform().position();
  dir.y = 0.0f;
  if (dir.sqrLength() < 1e-6f) return;
  const vg::Quat target = vg::Quat::lookRotation(dir.normalized());
  vg::Quat rot = target;
  // The smooth turn closes a share of the remaining angle per call, 20 percent at a frame time of
  // 0.02; without it the body snaps to the target.
  if (input.smoothAimRotation)
    rot = vg::Quat::slerp(transform().rotation(), target, kAimTurnRate * vg::Time::deltaTime());
  transform().setRotation(rot);
  // The rigidbody gets the same rotation, so physics does not turn the body back to its older one.
  if (rigidbody_) rigidbody_->setRotation(rot);
}

void AnimationController::ClimbOverMovement() {
  if (!startClimbEvent) return;
  const float dt = vg::Time::deltaTime();
  if (dt <= 0.0f) return;
  const vg::Vec3 target = obstacle.WallPoint + vg::Vec3::up() * kClimbTopLift;
  // The smoothing time is the frame time times climbVelocity, so a larger value climbs more
  // slowly: 0.02 * 10 smooths over 0.2 seconds. climbDampVelocity carries the motion between
  // frames and is zeroed when a climb starts.
  const vg::Vec3 pos =
      vg::smoothDamp(transform().position(), target, climbDampVelocity, dt * climbVelocity, dt);
  transform().setPosition(pos);
}

void AnimationController::onAnimatorIK(int) {
  if (!animator_ || !useIKLook) return;
  const ::AttackState& s = input.AttackState;
  const bool attacking = s.MeleeAttackState != MeleeAttackState::None ||
                         s.RangedAttackState == RangedAttackState::Shoot;
  const LookAtWeights* w = &advancedSettings.IdlelookAtWeights;
  vg::Vec3 offset = vg::Vec3::zero();
  if (isAiming || attacking) {
    w = isSuperFlying ? &advancedSettings.FlyAimlookAtWeights : &advancedSettings.AimlookAtWeights;
    if (weaponController_) offset = weaponController_->AimOffset();
  }
  // A set target overrides the look point from the input, and FaceLookPoint uses it too until the
  // next Move.
  if (vg::SceneObject* target = lookTarget_.get()) lookPos = target->transform().position();
  const vg::Transform& t = transform();
  const float d = vg::distance(t.position(), lookPos);
  // The aim offset grows with distance, which keeps the angle the same: an offset of 0.1 shifts
  // the point by 1 unit at distance 10 and by 2 at distance 20.
  const vg::Vec3 point = lookPos + t.right() * (offset.x * d) + t.up() * (offset.y * d);
  animator_->setLookAtWeight(lookAtOn ? w->weight : 0.0f, w->bodyWeight, w->headWeight,
                             w->eyesWeight, w->clampWeight);
  animator_->setLookAtPosition(point);
}

// ---------------------------------------------------------------------------
// Reset and capsule

void AnimationController::Reset() {
  input.AttackState.Aim = false;
  input.crouch = false;
  input.jump = false;
  input.die = false;
  input.shootRope = false;
  AnimOnGround = true;
  // After a flight this may still be Fly. The Move at the end corrects it, because isSuperFlying
  // is false by then and UpdateAnimState falls back to Move.
  animState = defAnimState;
  hasWall_ = false;
  forwardAmount = turnAmount = strafeAmount = 0.0f;
  velocity = vg::Vec3::zero();
  prevFallVelocity = vg::Vec3::zero();  // a fall before the reset is not landed on later
  climbTrigger = 0;
  startClimbEvent = false;
  if (rigidbody_) {
    rigidbody_->setVelocity(vg::Vec3::zero());
    rigidbody_->setAngularVelocity(vg::Vec3::zero());
  }
  // The sensor has to agree with AnimOnGround, or the ground check inside the Move below could
  // report the body as airborne again.
  if (sensor_) sensor_->SetAboveGround(true);
  isSuperFlying = false;
  // A separate copy is passed because Move writes to input while it runs. The full step brings the
  // animator, capsule and friction into line at once.
  Input cleared = input;
  Move(cleared);
}

void AnimationController::SetCapsuleToVertical() {
  if (!capsule_) return;
  // Restores the upright axis and the full height in one go, without the gradual change of
  // ScaleCapsule.
  capsule_->setDirection(1);
  capsule_->setHeight(originalHeight);
  capsule_->setCenter(vg::Vec3::up() * (originalHeight * 0.5f));
}

void AnimationController::ResetDrag() {
  // Returns to the drag that the rigidbody had at the last set-up.
  if (rigidbody_) rigidbody_->setDrag(defaultDrag);
}

// ---------------------------------------------------------------------------
// Vehicles

void AnimationController::GetInOutVehicle(Game::Vehicle::VehicleType vehicleType, bool isGettingIn,
                                          bool force, bool isLeft, bool jump, bool jumpInAir) {
  if (!animator_) return;
  vg::Animator& a = *animator_;
  a.setInteger(hash_.VehicleType, static_cast<int>(vehicleType));
  a.setBool(hash_.CharacterLeftFromVehicle, isLeft);
  a.setBool(hash_.JumpOut, jump);
  // Getting in and stepping out set opposite car flags. A jump leaves those flags and ForceGet as
  // they are, and from the air it also clears OnGround so that the animator does not treat the
  // body as standing.
  if (isGettingIn) {
    a.setTrigger(hash_.GetIn);
    a.setBool(hash_.GetInCar, true);
    a.setBool(hash_.GetOutCar, false);
    a.setBool(hash_.ForceGet, force);
  } else if (jump) {
    a.setTrigger(hash_.GetOut);
    if (jumpInAir) a.setBool(hash_.OnGround, false);
  } else {
    a.setTrigger(hash_.GetOut);
    a.setBool(hash_.GetInCar, false);
    a.setBool(hash_.GetOutCar, true);
    a.setBool(hash_.ForceGet, force);
  }
  if (!isGettingIn && a.object().activeInHierarchy()) {
    // The flag must be set before the delayed call, since ExitAnimEnd does nothing without it. The
    // delay is one frame's time, not the length of an animation.
    isGetinOutState = true;
    invoke("ExitAnimEnd", vg::Time::deltaTime());
  }
}

void AnimationController::StartInCar(Game::Vehicle::VehicleType vehicleType, bool force,
                                     bool driverDead) {
  if (!animator_) return;
  vg::Animator& a = *animator_;
  a.setInteger(hash_.VehicleType, static_cast<int>(vehicleType));
  a.setBool(hash_.ForceGet, force);
  a.setBool(hash_.DeadInCar, driverDead);
  a.setTrigger(hash_.StartInCar);
  // Holds back root motion until ExitAnimEnd, which is timed by the length of the animator's
  // current state and ExitTimeMultipler.
  isGetinOutState = true;
  invoke("ExitAnimEnd", ExitTimeMultipler * a.currentStateInfo(0).length);
}

void AnimationController::SetGetInTrigger(Game::Vehicle::VehicleType vehicleType) {
  if (!animator_) return;
  animator_->setTrigger(hash_.GetIn);
  animator_->setInteger(hash_.VehicleType, static_cast<int>(vehicleType));
}

void AnimationController::NotAnimatedGetInOutVehicle(bool on, vg::SceneObject* object) {
  // The flag is inverted: true hides the object and false shows it.
  if (object) object->setActive(!on);
}

// ---------------------------------------------------------------------------
// Animation events

void AnimationController::ExitAnimStart() {
  // A repeated start is ignored. The player component stays disabled until ExitAnimEnd enables it
  // again.
  if (isGetinOutState) return;
  if (player_) player_->setEnabled(false);
  isGetinOutState = true;
}

void AnimationController::ExitAnimEnd() {
  // Clearing the flag at the end makes a second call harmless, for example when both the animation
  // event and the delayed call arrive.
  if (!isGetinOutState || !player_) return;
  player_->setEnabled(true);
  if (collider_) collider_->setEnabled(true);
  if (weaponController_) weaponController_->ShowWeapon();
  // Leaves the vehicle's hierarchy before the body is straightened, so the tilt of the vehicle is
  // not carried along. A transformer keeps its parent.
  if (!(human_ && human_->IsTransformer)) transform().setParent(nullptr, true);
  ReduceRotationToYaw();
  isGetinOutState = false;
}

// From here ClimbOverMovement moves the body. Gravity would pull against it and the capsule would
// catch on the edge, so both stay off until ClimbEnd.
void AnimationController::ClimbStart() {
  startClimbEvent = true;
  climbDampVelocity = vg::Vec3::zero();
  SetGravity(false);
  SetCapsuleEnabled(false);
}

// The counterpart of ClimbStart. It is also the way out of the Obstacle state, so an animation
// that never calls it leaves the body climbing until a Reset.
void AnimationController::ClimbEnd() {
  startClimbEvent = false;
  animState = defAnimState;
  SetGravity(true);
  SetCapsuleEnabled(true);
}

void AnimationController::Smash() {
  vg::SceneObject* prefab = SmashPrefab.get();
  if (!prefab || !PoolManager::Exists()) return;
  const vg::Transform& t = transform();
  // The offset is measured along the body's own axes, so the effect stays in front of it whichever
  // way it faces.
  const vg::Vec3 pos = t.position() + t.right() * SmashOffset.x + t.up() * SmashOffset.y +
                       t.forward() * SmashOffset.z;
  vg::SceneObject* smash = PoolManager::Instance().GetFromPool(*prefab, pos, t.rotation());
  if (!smash || !human_) return;
  // The explosion learns who caused it; without a human the effect still appears, but with no
  // owner set.
  if (auto* explosion = smash->getComponent<ILandingExplosion>())
    explosion->Init(*human_, object());
}

void AnimationController::RopeAnimationsFinished() {}

void AnimationController::StartTweak() {
  tweakStart = true;
}

// ---------------------------------------------------------------------------
// Properties

bool AnimationController::CanShootInCurrentState() const {
  // A rope or a wall climb forbids shooting even where flying, swimming or standing would allow
  // it.
  if (ropeIsActive || IsWallClimbing()) return false;
  return isSuperFlying || Swimming() || AnimOnGround;
}

bool AnimationController::NeedSpeedCheckInCurrentState() const {
  return !isSuperFlying && !useSuperheroLandings && !ropeIsActive && AnimOnGround &&
         isGetinOutState;
}

bool AnimationController::NeedCollisionCheckInCurrentState() const {
  if (ropeIsActive || gliding) return false;
  // In flight, a human with collision invulnerability is exempt; on the ground the same human is
  // still checked.
  return !(isSuperFlying && human_ && human_->RDCollInvul());
}

vg::Transform* AnimationController::lookTarget() const {
  vg::SceneObject* o = lookTarget_.get();
  return o ? &o->transform() : nullptr;
}

void AnimationController::setLookTarget(vg::Transform* target) {
  // The object is stored, not the transform, and lookTarget asks it for its transform on each
  // call. Passing null clears the target, and the look then follows the input again.
  lookTarget_ = target ? &target->object() : nullptr;
}
