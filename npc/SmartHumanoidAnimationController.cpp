/*
 * Turns one input per call into the movement of a body: its facing, its contact with the ground,
 * its velocity and its animator parameters. Init binds the controller to a body and DeInit hands
 * that body back, so Move does nothing outside that span. Within Move the steps build on each
 * other through shared fields: the input becomes turn, forward and strafe amounts, GroundCheck
 * settles onGround, ApplyVelocity picks ground or air motion by it, and UpdateAnimator reports the
 * result. The velocity is read from the rigidbody at the start and written back at the end.
 */
#include "npc/SmartHumanoidAnimationController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "npc/BaseNPC.h"
#include "player/HitEntity.h"
#include "player/IHeroCrosshair.h"
#include "player/ILandingExplosion.h"

void SmartHumanoidAnimationController::describe(
    vg::TypeBuilder<SmartHumanoidAnimationController>& b) {
  b.field("DebugLog", &SmartHumanoidAnimationController::DebugLog)
      .field("AutoTurnThresholdAngle", &SmartHumanoidAnimationController::AutoTurnThresholdAngle)
      .field("AutoTurnSpeed", &SmartHumanoidAnimationController::AutoTurnSpeed)
      .field("StationaryTurnSpeed", &SmartHumanoidAnimationController::StationaryTurnSpeed)
      .field("MovingTurnSpeed", &SmartHumanoidAnimationController::MovingTurnSpeed)
      .field("MoveSpeedMultiplier", &SmartHumanoidAnimationController::MoveSpeedMultiplier)
      .field("StrafeSpeed", &SmartHumanoidAnimationController::StrafeSpeed)
      .field("GroundLayerMask", &SmartHumanoidAnimationController::GroundLayerMask)
      .field("GroundStickyEffect", &SmartHumanoidAnimationController::GroundStickyEffect)
      .field("ZeroFrictionMaterial", &SmartHumanoidAnimationController::ZeroFrictionMaterial)
      .field("HighFrictionMaterial", &SmartHumanoidAnimationController::HighFrictionMaterial)
      .field("GravityMultiplier", &SmartHumanoidAnimationController::GravityMultiplier)
      .field("LookAtWeights", &SmartHumanoidAnimationController::LookAtWeights)
      .field("SmashPrefab", &SmartHumanoidAnimationController::SmashPrefab)
      .field("LookTarget", &SmartHumanoidAnimationController::LookTarget);
}
VG_REGISTER(SmartHumanoidAnimationController, "SmartHumanoidAnimationController")

void SmartHumanoidAnimationController::HashParameters() {
  // The hashes depend on the names alone, so the flag outlives DeInit and a later Init on another
  // body skips this work.
  hashed = true;
  using vg::Animator;
  hashForward = Animator::stringToHash("Forward");
  hashTurn = Animator::stringToHash("Turn");
  hashOnGround = Animator::stringToHash("OnGround");
  hashStrafe = Animator::stringToHash("Strafe");
  hashStrafeDir = Animator::stringToHash("StrafeDir");
  hashIsMoving = Animator::stringToHash("IsMoving");
  hashDoMelee = Animator::stringToHash("DoMelee");
  hashMelee = Animator::stringToHash("Melee");
  hashMeleeWeaponType = Animator::stringToHash("MeleeWeaponType");
  hashDoSmash = Animator::stringToHash("DoSmash");
  hashRangedWeaponType = Animator::stringToHash("RangedWeaponType");
  hashRangedWeaponShoot = Animator::stringToHash("RangedWeaponShoot");
  hashRangedWeaponRecharge = Animator::stringToHash("RangedWeaponRecharge");
  hashForceGet = Animator::stringToHash("ForceGet");
  hashStartInCar = Animator::stringToHash("StartInCar");
  hashDeadInCar = Animator::stringToHash("DeadInCar");
  hashVehicleType = Animator::stringToHash("VehicleType");
}

void SmartHumanoidAnimationController::Init(BaseNPC& npc) {
  if (!hashed) HashParameters();
  controlledAnimator = npc.NPCAnimator.get();
  rbody = npc.NPCRigidbody.get();
  mainCollider = npc.getComponent<vg::Collider>();
  rootTransform = &npc.transform();
  isRobot = npc.object().tag() == "Robot";
  // Starting as grounded keeps the first GroundCheck on a new body from reporting a fall impact,
  // since that needs a change from air to ground.
  onGround = true;
  velocity = vg::Vec3::zero();
  // The animation's root motion becomes the body's velocity here, not a teleport of the transform.
  if (vg::Animator* animator = controlledAnimator.get()) {
    // Remembered because DeInit has to give the body back with the setting it came with.
    wasRootMotion = animator->ApplyRootMotion;
    animator->ApplyRootMotion = false;
  }
}

void SmartHumanoidAnimationController::DeInit() {
  // GroundCheck switches gravity off while the body stands, so a body released on the ground would
  // otherwise keep floating.
  if (vg::Rigidbody* body = rbody.get()) body->setUseGravity(true);
  // The quiet brain walks by the body's own root motion again.
  if (vg::Animator* animator = controlledAnimator.get()) animator->ApplyRootMotion = wasRootMotion;
  // Drops the zero or high friction that ApplyVelocity last put on the collider.
  if (vg::Collider* collider = mainCollider.get()) collider->setMaterial(vg::PhysicMaterial{});
  controlledAnimator = nullptr;
  rbody = nullptr;
  mainCollider = nullptr;
  rootTransform = nullptr;
}

// True while the animator's forced car flag, which StartInCar writes, is set; the brain's update
// then returns early. Without an animator the answer is false.
bool SmartHumanoidAnimationController::CantMove() const {
  const vg::Animator* animator = controlledAnimator.get();
  return animator && animator->getBool(hashForceGet);
}

void SmartHumanoidAnimationController::StartInCar(Game::Vehicle::VehicleType vehicleType,
                                                  bool force, bool driverDead) {
  vg::Animator* animator = controlledAnimator.get();
  if (!animator) return;
  // The type and both flags are written before the trigger, so the transition it starts finds them
  // in place.
  animator->setInteger(hashVehicleType, static_cast<int>(vehicleType));
  animator->setBool(hashForceGet, force);
  animator->setBool(hashDeadInCar, driverDead);
  animator->setTrigger(hashStartInCar);
}

// Gives up silently without a prefab, a bound body, a pool manager or a pooled object. The blast
// learns its owner and the excluded object after it has been taken from the pool.
void SmartHumanoidAnimationController::Smash(HitEntity& owner, vg::SceneObject& excluded) {
  vg::SceneObject* prefab = SmashPrefab.get();
  vg::Transform* root = rootTransform;
  if (!prefab || !root || !PoolManager::Exists()) return;
  // The blast itself is the pooled template's (its damage and range), spawned 1 m ahead.
  vg::SceneObject* smash = PoolManager::Instance().GetFromPool(
      *prefab, root->position() + root->forward(), root->rotation());
  if (!smash) return;
  if (auto* explosion = smash->getComponent<ILandingExplosion>()) explosion->Init(owner, excluded);
}

void SmartHumanoidAnimationController::Move(const Input& in) {
  vg::Animator* animator = controlledAnimator.get();
  vg::Transform* root = rootTransform;
  if (!animator || !root) return;
  input = in;
  lookPos = in.LookPos;
  vg::Rigidbody* body = rbody.get();
  // Read afresh from the rigidbody, so what gravity and collisions did since the last call enters
  // the ground and air steps. Without a rigidbody it starts from zero.
  velocity = body ? body->velocity() : vg::Vec3::zero();
  const float dt = vg::Time::deltaTime();
  ConvertInput();
  // Standing still, turn toward the look point once it is far round.
  if (std::fabs(forwardAmount) < 0.01f) {
    // The angle is taken in the body's own space, so 0 is straight ahead. With the default
    // threshold of 100 and speed of 2, a look point 120 degrees round adds 120 x 2 x 0.001 = 0.24
    // to turnAmount, about 43 degrees per second at the stationary rate of 180. At 100 degrees or
    // less it adds nothing.
    const vg::Vec3 local = root->inverseTransformDirection(lookPos - root->position());
    const float angle = std::atan2(local.x, local.z) * vg::math::rad2deg;
    if (std::fabs(angle) > AutoTurnThresholdAngle) turnAmount += angle * AutoTurnSpeed * 0.001f;
  }
  // Walking forward turns faster: a forward amount of 0 gives the default 180, 0.5 gives 270, and
  // 1 or more gives 360. The rate is multiplied by turnAmount, an angle in radians, so the turn
  // slows as the body comes round.
  const float turnSpeed =
      vg::math::lerp(StationaryTurnSpeed, MovingTurnSpeed, std::clamp(forwardAmount, 0.0f, 1.0f));
  const vg::Quat turned =
      vg::Quat::angleAxis(turnAmount * turnSpeed * dt, vg::Vec3::up()) * root->rotation();
  // Written before GroundCheck, which casts a ray along the new forward direction.
  root->setRotation(turned);
  if (body) body->setRotation(turned);
  GroundCheck(dt);
  ApplyVelocity(dt);
  UpdateAnimator(dt);
  if (body) body->setVelocity(velocity);
}

// Needs a bound body, which Move has checked. The turn is an angle in radians between -pi and pi:
// a local move of (1, 0, 1) gives about 0.79 and (1, 0, 0) about 1.57. The length of the move does
// not change it, so even a tiny CamMove turns the body at full strength.
void SmartHumanoidAnimationController::ConvertInput() {
  const vg::Vec3 local = rootTransform->inverseTransformDirection(input.CamMove);
  turnAmount =
      (std::fabs(local.x) + std::fabs(local.z) > 0.0f) ? std::atan2(local.x, local.z) : 0.0f;
  forwardAmount = local.z;
  strafeAmount = local.x;
  // While aiming, the steps come from the brain's InputMove, but the turn still follows CamMove.
  // This lets the body face a target and sidestep at once.
  if (input.State.Aim) {
    forwardAmount = input.InputMove.y;
    strafeAmount = input.InputMove.x;
  }
}

void SmartHumanoidAnimationController::GroundCheck(float dt) {
  vg::Transform& root = *rootTransform;
  vg::Rigidbody* body = rbody.get();
  const bool wasOnGround = onGround;
  // Starting 0.1 above the feet with a length of 0.5, the ray finds ground down to 0.4 below them.
  const vg::Vec3 origin = root.position() + vg::Vec3::up() * 0.1f;
  const int count =
      vg::Physics::raycastNonAlloc(origin, vg::Vec3::down(), currentHits, 0.5f, GroundLayerMask);
  // The loop below stops at the first usable hit, so the hits must run from near to far. Entries
  // from count onward may be left from an earlier cast and stay out of the sort.
  std::sort(
      currentHits.begin(), currentHits.begin() + count,
      [](const vg::RaycastHit& a, const vg::RaycastHit& b) { return a.distance < b.distance; });
  // A body rising this fast leaves before the reset below, so onGround and the gravity setting
  // keep their last values.
  if (velocity.y >= 2.5f) return;
  // Airborne with gravity is assumed until a usable hit proves otherwise.
  onGround = false;
  if (body) body->setUseGravity(true);
  const vg::Collider* own = mainCollider.get();
  for (int i = 0; i < count; ++i) {
    const vg::RaycastHit& hit = currentHits[static_cast<size_t>(i)];
    if (!hit.collider || hit.collider->isTrigger || hit.collider == own) continue;
    // Another collider on the same rigidbody is part of this body and no ground.
    if (hit.rigidbody && hit.rigidbody == body) continue;
    onGround = true;
    // The pull to the ground is skipped while rising or when something stands within 0.4 ahead at
    // ankle height. With the default stickiness of 1 and a dt of 0.02 it closes 2 % of the gap;
    // the clamp stops it from going past the hit point.
    if (velocity.y <= 0.0f && !vg::Physics::raycast(root.position() + vg::Vec3::up() * 0.1f,
                                                    root.forward(), 0.4f, GroundLayerMask)) {
      root.setPosition(
          vg::lerp(root.position(), hit.point, std::clamp(dt * GroundStickyEffect, 0.0f, 1.0f)));
      // Keeping the yaw alone removes any tilt, so the body stands upright.
      const float yaw = root.rotation().eulerAngles().y;
      root.setRotation(vg::Quat::euler(0.0f, yaw, 0.0f));
      if (body) body->setPosition(root.position());
    }
    if (body) body->setUseGravity(false);
    break;
  }
  // Fires once per landing. The velocity still holds the falling speed here, because
  // ApplyVelocity, which flattens it, runs afterwards.
  if (!wasOnGround && onGround && OnFallImpactCallback) OnFallImpactCallback(std::fabs(velocity.y));
}

void SmartHumanoidAnimationController::ApplyVelocity(float dt) {
  // A brain that stands and faces its target sends a CamMove 0.01 long, far above this limit, so
  // that body does not count as still.
  const bool still = input.CamMove.length() < std::numeric_limits<float>::epsilon();
  if (vg::Collider* collider = mainCollider.get()) {
    const vg::PhysicMaterial& wanted =
        onGround && still ? HighFrictionMaterial : ZeroFrictionMaterial;
    // Compared by name to avoid setting the material again on each call. The two materials
    // therefore need different names, or the switch between them would not happen.
    if (collider->sharedMaterial().name != wanted.name) collider->setMaterial(wanted);
  }
  if (onGround) {
    // The animation's root motion walks the body; the rest stands.
    vg::Vec3 root = vg::Vec3::zero();
    // Distance over time gives speed: 0.03 m in 0.02 s is 1.5 m/s at a multiplier of 1. A dt of
    // zero leaves the root motion at zero instead of dividing by it.
    if (const vg::Animator* animator = controlledAnimator.get(); animator && dt > 0.0f)
      root = animator->deltaPosition() * (MoveSpeedMultiplier / std::max(dt, 1e-4f));
    velocity = still ? vg::Vec3::zero() : vg::Vec3{root.x, 0.0f, root.z};
    // The clips walk forward only: an aimed strafe slides the body sideways itself.
    if (input.State.Aim && !still)
      velocity += rootTransform->right() * (strafeAmount * StrafeSpeed);
    return;
  }
  // The target keeps the present vertical speed, so the blend steers sideways without touching the
  // fall. With AirControl 2 and a dt of 0.02, each call closes 4 % of the difference.
  const vg::Vec3 air{input.CamMove.x * AirSpeed, velocity.y, input.CamMove.z * AirSpeed};
  velocity = vg::lerp(velocity, air, std::clamp(dt * AirControl, 0.0f, 1.0f));
  if (vg::Rigidbody* body = rbody.get()) {
    body->setUseGravity(true);
    // The engine already applies gravity once, so this adds just the surplus: the default
    // multiplier of 2 adds one more, for twice the normal pull.
    body->addForce(vg::Physics::gravity() * (GravityMultiplier - 1.0f),
                   vg::ForceMode::Acceleration);
  }
}

// Judges the first thing hit by a ray 3 m above the root, so a wall in front of a player gives
// false.
bool SmartHumanoidAnimationController::SomeoneAhead(float distance) const {
  const vg::Transform& root = *rootTransform;
  const uint32_t mask = IHeroCrosshair::Current() ? IHeroCrosshair::Current()->ShootingLayerMask()
                                                  : vg::Physics::kDefaultRaycastLayers;
  vg::RaycastHit hit;
  if (!vg::Physics::raycast(root.position() + vg::Vec3::up() * 3.0f, root.forward(), hit, distance,
                            mask))
    return false;
  const vg::SceneObject* o = hit.object();
  return o && (o->tag() == "Player" || o->tag() == "Robot");
}

void SmartHumanoidAnimationController::UpdateAnimator(float dt) {
  vg::Animator& animator = *controlledAnimator;
  const AttackState& state = input.State;
  // Cleared first, so the flag stays up only through calls whose state carries a melee attack.
  animator.setBool(hashDoMelee, false);
  if (isRobot) animator.setBool(hashDoSmash, false);
  animator.setFloat(hashForward, forwardAmount, 0.1f, dt);
  // Turn keeps its last value while aiming.
  if (!state.Aim) animator.setFloat(hashTurn, turnAmount, 0.1f, dt);
  animator.setBool(hashOnGround, onGround);
  animator.setBool(hashStrafe, state.Aim);
  animator.setFloat(hashStrafeDir, strafeAmount);
  // The 0.1 dead zone keeps the 0.01 move of a standing, turning NPC from counting as walking.
  animator.setBool(hashIsMoving, std::fabs(strafeAmount) >= 0.1f || forwardAmount > 0.1f ||
                                     forwardAmount < -0.1f);
  animator.setSpeed(AnimSpeedMultiplier);
  if (state.MeleeAttackState == MeleeAttackState::None) {
    animator.setInteger(hashRangedWeaponType, state.RangedWeaponType);
    animator.setBool(hashRangedWeaponShoot, state.RangedAttackState == RangedAttackState::Shoot);
    animator.setBool(hashRangedWeaponRecharge,
                     state.RangedAttackState == RangedAttackState::Recharge);
  } else if (static_cast<int>(state.MeleeAttackState) >= 0) {
    animator.setBool(hashDoMelee, true);
    // A robot smashes when its ray meets no Player or Robot within 5 m. With one there, or without
    // a smash prefab, it uses the ordinary melee below.
    if (isRobot && SmashPrefab.get() && !SomeoneAhead(5.0f)) {
      animator.setBool(hashDoSmash, true);
    } else {
      animator.setInteger(hashMelee, static_cast<int>(state.MeleeAttackState));
      animator.setInteger(hashMeleeWeaponType, state.MeleeWeaponType);
    }
  }
  const AnimationController::LookAtWeights& w = LookAtWeights;
  // Changes just where the head looks; Move has already turned the body by the brain's look point.
  if (const vg::SceneObject* target = LookTarget.get()) lookPos = target->transform().position();
  animator.setLookAtWeight(w.weight, w.bodyWeight, w.headWeight, w.eyesWeight, w.clampWeight);
  animator.setLookAtPosition(lookPos);
}
