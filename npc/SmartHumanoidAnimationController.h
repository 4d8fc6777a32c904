#pragma once
// Moves a fighting NPC's body from its brain's input: turns it, keeps it on
// the ground (gravity in the air, friction by whether it walks), feeds the
// animator and lets the animation's root motion carry it. Robots also smash.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "player/AnimationController.h"
#include "player/AttackState.h"
#include "vehicles/VehicleType.h"

namespace vg {
class Animator;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace vg
class BaseNPC;
class HitEntity;

class SmartHumanoidAnimationController : public vg::Component {
  VG_TYPE(SmartHumanoidAnimationController)
 public:
  struct Input {
    vg::Vec3 CamMove = vg::Vec3::zero();    // world move direction x speed
    vg::Vec3 InputMove = vg::Vec3::zero();  // x strafe, y forward (read while aiming)
    vg::Vec3 LookPos = vg::Vec3::zero();
    bool SmoothAimRotation = true;
    bool AimTurn = true;
    AttackState State;
  };
  using OnFallImpact = std::function<void(float velocity)>;

  static constexpr float AirSpeed = 6.0f;
  static constexpr float AirControl = 2.0f;
  static constexpr float AnimSpeedMultiplier = 1.0f;

  bool DebugLog = false;
  float AutoTurnThresholdAngle = 100.0f;  // degrees
  float AutoTurnSpeed = 2.0f;
  float StationaryTurnSpeed = 180.0f;  // degrees per second
  float MovingTurnSpeed = 360.0f;
  float MoveSpeedMultiplier = 1.0f;
  float StrafeSpeed = 1.5f;  // m/s sideways at a full strafe while aiming (no strafe clips)
  uint32_t GroundLayerMask = vg::Physics::kDefaultRaycastLayers;
  float GroundStickyEffect = 1.0f;
  vg::PhysicMaterial ZeroFrictionMaterial{"ZeroFriction", 0.0f, 0.0f, 0.0f,
                                          vg::PhysicMaterialCombine::Minimum};
  vg::PhysicMaterial HighFrictionMaterial{"HighFriction", 1.0f, 1.0f, 0.0f,
                                          vg::PhysicMaterialCombine::Maximum};
  float GravityMultiplier = 2.0f;
  AnimationController::LookAtWeights LookAtWeights;
  vg::TemplateRef SmashPrefab;  // pooled blast of a robot's ground smash; empty: none
  vg::Ref<vg::SceneObject> LookTarget;
  OnFallImpact OnFallImpactCallback;

  void Init(BaseNPC& npc);
  void DeInit();
  void Move(const Input& input);
  // The animator is taking the body in or out of a car.
  bool CantMove() const;
  void StartInCar(Game::Vehicle::VehicleType vehicleType, bool force, bool driverDead);
  void Smash(HitEntity& owner, vg::SceneObject& ignored);

  bool OnGround() const { return onGround; }
  float ForwardAmount() const { return forwardAmount; }
  float StrafeAmount() const { return strafeAmount; }
  const Input& LastInput() const { return input; }

 private:
  void HashParameters();
  void ConvertInput();
  void GroundCheck(float dt);
  void ApplyVelocity(float dt);
  void UpdateAnimator(float dt);
  bool SomeoneAhead(float distance) const;

  vg::Ref<vg::Animator> controlledAnimator;
  vg::Ref<vg::Rigidbody> rbody;
  vg::Ref<vg::Collider> mainCollider;
  vg::Transform* rootTransform = nullptr;  // the body's; the brain lives under it
  Input input;
  vg::Vec3 velocity = vg::Vec3::zero();
  vg::Vec3 lookPos = vg::Vec3::zero();
  float turnAmount = 0.0f;
  float forwardAmount = 0.0f;
  float strafeAmount = 0.0f;
  bool onGround = true;
  bool wasRootMotion = false;
  bool isRobot = false;
  std::array<vg::RaycastHit, 5> currentHits{};
  int hashForward = 0, hashTurn = 0, hashOnGround = 0, hashStrafe = 0, hashStrafeDir = 0,
      hashIsMoving = 0, hashDoMelee = 0, hashMelee = 0, hashMeleeWeaponType = 0, hashDoSmash = 0,
      hashRangedWeaponType = 0, hashRangedWeaponShoot = 0, hashRangedWeaponRecharge = 0,
      hashForceGet = 0, hashStartInCar = 0, hashDeadInCar = 0, hashVehicleType = 0;
  bool hashed = false;
};
