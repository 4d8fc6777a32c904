#pragma once
// The hero: reads the input slots every physics step, keeps stamina, picks a
// movement state and the camera configuration that goes with it, fires and
// aims, reacts to falls and landings, swims and drowns, and hands a filled
// input record to its AnimationController.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "player/AnimationController.h"
#include "player/Human.h"

namespace vg {
class AudioSource;
class NavMeshAgent;
class SceneObject;
class Transform;
}  // namespace vg
class CharacterStatDisplay;
class StatsManager;
class Weapon;
class IPlayerInteractions;
class IDrivableVehicle;
namespace Game::Enemy {
class DriverStatus;
}
namespace Game::Character::Input {
class InputFilter;
class InputManager;
}  // namespace Game::Character::Input
namespace Game::Character::Modes {
class CameraMode;
}
namespace Game::Character::CameraEffects {
class SprintShake;
}

class Player : public Human {
  VG_TYPE(Player)
 public:
  enum class MoveState : int32_t {
    Default = 0,
    Aim = 1,
    Crouch = 2,
    Sprint = 3,
    Fly = 4,
    FlySprint = 5,
    FlyAim = 6
  };

  struct Inputs {
    bool crouch = false;
    vg::Vec2 moveInput = vg::Vec2::zero();
    bool sprint = false;
    bool reset = false;
    bool jump = false;
    bool shootRope = false;
    bool fly = false;
  };

  using PlayerEnableDisableDelegate = vg::Event<>;
  using PlayerGetInOutVehicle = vg::Event<bool /*isIn*/>;

  // Constants.
  static constexpr float FallVelocityTreshhold = 10.0f;
  static constexpr float MoveToCarTimeout = 10.0f;
  static constexpr float BlocketMoveToCarSpeed = 7.0f;
  static constexpr float StaminaRefillDelayTimeout = 1.5f;
  static constexpr float RangeToStop = 15.0f;
  static constexpr float DistanceForDoor = 0.5f;

  // Designer fields.
  bool DebugLog = false;
  vg::Ref<vg::AudioSource> StaminaAduioSource;  // heavy-breathing loop
  // The stamina stat's display; the stat itself lives in the stats manager.
  vg::Ref<CharacterStatDisplay> StaminaDisplay;
  bool WalkByDefault = false;
  uint32_t BlockedLayerMask = 0;
  float StaminaPerSprint = 0.4f;     // per second
  float StaminaPerFlySprint = 0.4f;  // per second; replaced by the upgraded stat
  float StaminaPerSwim = 0.4f;       // per second
  float StaminaPerJump = 5.0f;
  float StaminaRefillDelay = 1.5f;  // seconds left before stamina may regenerate
  bool UseSuperLandingExplosion = false;
  vg::TemplateRef LandingExplosionPrefab;
  vg::Vec3 LandingExplosionOffset{0.0f, 0.03f, 0.0f};
  float TriggerSpeed = 5.0f;
  vg::Vec3 TriggerSpeedMults{0.0f, 1.0f, 0.0f};
  vg::Vec3 ExplosionOffset{0.0f, -0.1f, 0.0f};
  vg::TemplateRef DriverStatusPrefab;
  std::vector<std::string> FlySounds;
  bool MoveToCar = false;
  vg::Ref<vg::SceneObject> CarToMove;  // the door point walked to
  // The seat status taking hits for the hero while driving (from DriverStatusPrefab).
  vg::Ref<Game::Enemy::DriverStatus> InitiatedDriverStatus;

  PlayerEnableDisableDelegate PlayerDisableEvent;
  PlayerEnableDisableDelegate PlayerEnableEvent;
  PlayerGetInOutVehicle PlayerGetInOutVehicleEvent;

  Player();
  ~Player() override;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void onCollisionEnter(const vg::Collision& collision) override;

  // Human / HitEntity overrides.
  void Initialization(bool setUpHealth = true) override;
  void Resurrect() override;
  // A knocked-down hero's ragdoll is ended at once (for a model switch).
  void ResetRagdoll();
  void OnDie() override;
  void OnDieSpecific() override;
  void ReplaceOnRagdoll(bool canWakeUp, vg::SceneObject*& initRagdoll, bool isDrowning) override;
  using Human::ReplaceOnRagdoll;
  void DropPickup() override {}
  void Footsteps() override;
  void OnCollisionSpecific(const vg::Collision& collision) override;
  void VelocityCheck() override;

  void UpdateStats(bool resetHealth);
  void ChangeStaminaForJump();
  void AddHealth(float amount);
  void AddAmmoForCurrentWeapon();
  void ShowWeapon();
  void LostCurrentWeapon();
  // Whether the weapon is the one in the hero's hands.
  bool CheckIsPlayerWeapon(const Weapon* weapon) const;
  void ResetRotation();
  void ResetMoveState();
  void BakeRootModelOnPose(vg::SceneObject& model);

  // Getting in and out of vehicles (driven by PlayerInteractionsManager).
  void GetInOutVehicle(bool isInOut, bool force, IDrivableVehicle& vehicle, bool crash);
  void EnterToVehicleInstantly(IDrivableVehicle& vehicle);
  void ForcedOutOfTheVehicle(vg::Vec3 offset, IDrivableVehicle& vehicle);
  // lookOnVehicleFirst is kept for the callers' sake and has no effect.
  void JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                          bool lookOnVehicleFirst, bool jumpInAir, bool revertYRotateOnFinish,
                          IDrivableVehicle& vehicle);
  void ProceedDriverStatus(IDrivableVehicle& vehicle, bool isGettingIn, float delayedActivateTime);
  void ApplyOffset(vg::Vec3 offset);
  void DelayedDriverStatusActivator();
  // Seconds spent walking to the chosen vehicle.
  float WalkToVehicleTime() const { return MoveToCarTimer; }
  void SetWalkToVehicleTime(float seconds) { MoveToCarTimer = seconds; }
  // A jump out of a vehicle is still under way.
  bool IsJumpingOut() const { return jumpingOut_; }

  // Falls: the animation controller's landing callback lands in one of these.
  void UpdateOnFallImpact();
  void OnFallImpact(vg::Vec3 velocity);
  void OnFallImpactSuperhero(vg::Vec3 velocity);

  // Properties.
  bool IsFlying() const { return defMoveState == MoveState::Fly; }
  bool IsSprinting() const { return state == MoveState::Sprint || state == MoveState::FlySprint; }
  bool ToHighToFly() const;
  vg::Vec3 LookVector() const;
  MoveState CurrentMoveState() const { return state; }
  MoveState DefaultMoveState() const { return defMoveState; }
  const Inputs& CurrentInputs() const { return inputs; }
  StatsManager* Stats() const { return stats_.get(); }
  // What the last physics step handed to the animation controller.
  const AnimationController::Input& LastAnimationInput() const { return animInput_; }
  const vg::Vec3& MoveVector() const { return move; }
  // "SmallDynamic", looked up once at start; -1 until then.
  static int SmallDynamicLayer() { return smallDynamicLayer_; }

 protected:
  MoveState state = MoveState::Default;
  MoveState defMoveState = MoveState::Default;
  Inputs inputs;
  std::unique_ptr<StatsManager> stats_;

  bool IsHero() const override { return true; }

 private:
  void ProceedStamina();
  void UpdateMoveVector();
  void MoveToCarFunction();
  void UpdateMoveState(bool aim);
  void PresentMoveState(MoveState previous);
  void SetCameraConfiguration(const std::string& name);
  void StopSprintShake();
  void PlayFallShake(float impactVelocity);
  void LandingExplosion();
  bool CheckSwiming();
  bool CheckDrowning();
  void AgentOff();
  IPlayerInteractions* Interactions() const;
  void SetOutOfVehicleParts(bool out, bool keepKinematic);
  vg::Routine JumpOutRoutine(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                             bool jumpInAir, bool revertYRotateOnFinish,
                             vg::Ref<vg::SceneObject> vehicleObject);
  vg::Routine ApplyOffsetRoutine(vg::Vec3 offset);

  vg::Ref<vg::SceneObject> cam;  // the camera's object; its transform is the view
  vg::Vec3 move = vg::Vec3::zero();
  vg::Vec3 lookPos = vg::Vec3::zero();
  Game::Character::Input::InputManager* inputManager = nullptr;
  std::unique_ptr<Game::Character::Input::InputFilter> velocityFilter;
  float moveStateSwitchTime = -1.0f;
  bool needToSwitchDefMoveState = false;
  float MoveToCarTimer = 0.0f;
  Game::Character::Modes::CameraMode* mode = nullptr;
  vg::Ref<vg::NavMeshAgent> agent;
  vg::Ref<Game::Character::CameraEffects::SprintShake> sprintShake;
  bool nearWalls = false;
  bool FlyingSound = false;
  std::string DangerMessage = "You are too hight. \u0421ome down!";
  AnimationController::Input animInput_;
  vg::ListenerId jumpListener_ = 0;
  bool jumpSubscribed_ = false;
  vg::Ref<AnimationController> jumpSource_;
  bool jumpingOut_ = false;
  vg::RoutineHandle jumpOutRoutine_{};

  inline static int smallDynamicLayer_ = -1;
};

VG_ENUM(Player::MoveState, {"Default", Player::MoveState::Default}, {"Aim", Player::MoveState::Aim},
        {"Crouch", Player::MoveState::Crouch}, {"Sprint", Player::MoveState::Sprint},
        {"Fly", Player::MoveState::Fly}, {"FlySprint", Player::MoveState::FlySprint},
        {"FlyAim", Player::MoveState::FlyAim})
