/*
 * The hero's control step turns input into movement, attacks, camera modes and stamina use, and
 * hands the result to the animation controller as one input record. In fixedUpdate the order
 * matters: water checks, input, stamina, move vector, attack, move state, then the animation
 * input, because each step reads what the earlier ones wrote. Falls and jumps come back from the
 * animation controller through callbacks bound in Initialization. The rest covers knock-downs,
 * death and resurrection, and the hero's side of entering and leaving vehicles, where most parts
 * of him are switched off and later restored.
 */
#include "player/Player.h"

#include <algorithm>
#include <cmath>

#include "combat/IWeaponController.h"
#include "controls_camera/CameraManager.h"
#include "controls_camera/ControlsPanelManager.h"
#include "controls_camera/EffectManager.h"
#include "controls_camera/Fall.h"
#include "controls_camera/InputFilter.h"
#include "controls_camera/InputManager.h"
#include "controls_camera/SprintShake.h"
#include "core/BaseSoundController.h"
#include "core/PoolManager.h"
#include "core/SoundManager.h"
#include "economy/StatsManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "npc/RagdollStatus.h"
#include "npc/RagdollWakeUper.h"
#include "player/CharacterSensor.h"
#include "player/CharacterStatDisplay.h"
#include "player/ICombatantRegistry.h"
#include "player/IDangerIndicator.h"
#include "player/IDrivableVehicle.h"
#include "player/IHelpOffers.h"
#include "player/IHeroCrosshair.h"
#include "player/ILandingExplosion.h"
#include "player/IPlayerDieManager.h"
#include "player/IPlayerInteractions.h"
#include "player/PlayerInteractionsManager.h"
#include "player/StatBar.h"
#include "player/SurfaceSensor.h"
#include "vehicles/DriverStatus.h"

namespace {

using Game::Character::CameraManager;
using Game::Character::CameraEffects::EffectManager;
using Game::Character::Input::InputType;
using Game::GlobalComponent::ControlsPanelManager;
using Game::GlobalComponent::ControlsType;
namespace Modes = Game::Character::Modes;

constexpr float kMoveStateSwitchDelay = 0.3f;  // s between two flight toggles
constexpr float kLowStaminaShare = 0.15f;      // breathing below this share of the maximum

}  // namespace

void Player::describe(vg::TypeBuilder<Player>& b) {
  b.inherit<Human>();
  b.field("DebugLog", &Player::DebugLog)
      .field("StaminaAduioSource", &Player::StaminaAduioSource)
      .field("StaminaDisplay", &Player::StaminaDisplay)
      .field("WalkByDefault", &Player::WalkByDefault)
      .field("BlockedLayerMask", &Player::BlockedLayerMask)
      .field("StaminaPerSprint", &Player::StaminaPerSprint)
      .field("StaminaPerFlySprint", &Player::StaminaPerFlySprint)
      .field("StaminaPerSwim", &Player::StaminaPerSwim)
      .field("StaminaPerJump", &Player::StaminaPerJump)
      .field("StaminaRefillDelay", &Player::StaminaRefillDelay)
      .field("UseSuperLandingExplosion", &Player::UseSuperLandingExplosion)
      .field("LandingExplosionPrefab", &Player::LandingExplosionPrefab)
      .field("LandingExplosionOffset", &Player::LandingExplosionOffset)
      .field("TriggerSpeed", &Player::TriggerSpeed)
      .field("TriggerSpeedMults", &Player::TriggerSpeedMults)
      .field("ExplosionOffset", &Player::ExplosionOffset)
      .field("DriverStatusPrefab", &Player::DriverStatusPrefab)
      .field("FlySounds", &Player::FlySounds)
      .field("MoveToCar", &Player::MoveToCar)
      .field("CarToMove", &Player::CarToMove);
  b.method("ChangeStaminaForJump", &Player::ChangeStaminaForJump)
      .method("ResetRotation", &Player::ResetRotation)
      .method("ResetMoveState", &Player::ResetMoveState)
      .method("ShowWeapon", &Player::ShowWeapon);
}
VG_REGISTER(Player, "Player")

Player::Player() : stats_(std::make_unique<StatsManager>()) {}

// The listener and the fall callback both capture this hero, so they have to be gone before he is.
Player::~Player() {
  // The animation controller may outlive the hero's component.
  if (AnimationController* source = jumpSource_.get()) {
    if (jumpSubscribed_) source->JumpEvent.remove(jumpListener_);
    source->OnFallImpactCallback = nullptr;
  }
}

// ---- creation --------------------------------------------------------------

void Player::start() {
  // Looked up once; a negative value means the layer is not known, and onCollisionEnter then skips
  // its test.
  if (smallDynamicLayer_ < 0) smallDynamicLayer_ = vg::layers::nameToLayer("SmallDynamic");
}

void Player::onEnable() {
  Human::onEnable();
  PlayerEnableEvent();
  if (animController_) animController_->SetCapsuleToVertical();
}

void Player::onDisable() {
  PlayerDisableEvent();
}

// Can run more than once on the same hero: stats, filter and callbacks are set up anew, and the
// old jump subscription is removed before another is added.
void Player::Initialization(bool setUpHealth) {
  Human::Initialization(setUpHealth);
  if (StaminaDisplay) stats_->stamina.StatDisplay = StaminaDisplay;
  stats_->Init();
  UpdateStats(true);
  if (auto* registry = ICombatantRegistry::Current()) registry->RegisterPlayer(*this);
  velocityFilter = std::make_unique<Game::Character::Input::InputFilter>(10, 1.0f);
  // The navigation agent stays disabled except while the hero walks to a vehicle, since otherwise
  // it would compete with the normal movement for his position.
  agent = getComponent<vg::NavMeshAgent>();
  if (!agent)
    vg::log::warning("Can't find agent", &object());
  else
    agent->setEnabled(false);
  if (CameraManager* manager = CameraManager::Instance()) {
    vg::Camera* camera = manager->ViewCamera();
    // Without a view camera the camera manager's own object gives the directions for movement and
    // looking.
    cam = camera ? &camera->object() : &manager->object();
  }
  inputManager = Game::Character::Input::InputManager::Instance();
  Aim(false);
  UpdateOnFallImpact();
  state = MoveState::Default;
  // The old subscription is removed from the controller it was made on, which may differ from the
  // present one. A listener left behind would charge stamina twice for one jump.
  if (AnimationController* source = jumpSource_.get(); source && jumpSubscribed_)
    source->JumpEvent.remove(jumpListener_);
  jumpSubscribed_ = false;
  if (animController_) {
    // The jump is charged from the controller's event and not from the jump input, so holding the
    // button does not drain stamina by itself.
    jumpListener_ = animController_->JumpEvent.add([this] { ChangeStaminaForJump(); }, *this);
    jumpSource_ = animController_;
    jumpSubscribed_ = true;
  }
}

// Copies the upgradeable stats into the fields that damage and movement read. With resetHealth the
// hero gets full health; without it the current amount is kept against the new maximum, so 40
// health and a new maximum of 150 give 40 of 150.
void Player::UpdateStats(bool resetHealth) {
  const float health = stats_->GetPlayerStat(StatsList::Health);
  Health.Setup(resetHealth ? health : Health.Current, health);
  Health.RegenPerSecond = stats_->GetPlayerStat(StatsList::HealthRegeneration);
  // Replaces whatever value the field had from the scene data.
  StaminaPerFlySprint = stats_->GetPlayerStat(StatsList::SuperFlySprintStaminaCost);
  Defence.SetValue(DamageType::Bullet, stats_->GetPlayerStat(StatsList::BulletsDefence));
  Defence.SetValue(DamageType::Energy, stats_->GetPlayerStat(StatsList::EnergyDefence));
  Defence.SetValue(DamageType::Explosion, stats_->GetPlayerStat(StatsList::ExplosionsDefence));
  stats_->UpdateStats(resetHealth);
  if (animController_) animController_->UpdatePlayerStats();
  if (weaponController_) weaponController_->UpdateStats();
}

// ---- physics step ----------------------------------------------------------

void Player::fixedUpdate() {
  Human::fixedUpdate();
  const float dt = vg::Time::deltaTime();

  // ToHighToFly returns true only with an animation controller present, so the pointer needs no
  // check inside. The damage is scaled by the step's length: a value of 10 takes 10 health per
  // second, or 0.2 in a step of 0.02 s, before any defence.
  if (ToHighToFly()) {
    OnHit(DamageType::Instant, nullptr, animController_->OverHighDamagePerTic * dt,
          transform().position(), vg::Vec3::zero(), 0.0f);
    if (auto* danger = IDangerIndicator::Current()) danger->Show(DangerMessage);
  } else if (auto* danger = IDangerIndicator::Current()) {
    danger->Hide();
  }

  // Swimming has to be settled first, because CheckDrowning reads IsSwiming.
  IsSwiming = CheckSwiming();
  IsDrowning = CheckDrowning();

  // The water effect follows the hero horizontally but stays at the water's height, also while he
  // flies above water.
  if (vg::ParticleSystem* ring = WaterEffect.get()) {
    const bool aboveWater = surfaceSensor_ && surfaceSensor_->AboveWater();
    if (IsInWater || (IsFlying() && aboveWater)) {
      const vg::Vec3 p = transform().position();
      ring->transform().setPosition({p.x, WaterHeight(), p.z});
    }
  }

  // A remote hero gets the height, water and effect handling above, but no local input, stamina,
  // movement or attacks.
  if (Remote) return;

  CameraManager* camera = CameraManager::Instance();
  // Read again every step, since the camera may have changed its mode; SetCameraConfiguration
  // writes to this pointer.
  mode = camera ? camera->GetCurrentCameraMode() : nullptr;
  // Covers an input manager that did not exist yet when Initialization ran. While there is none,
  // each input below reads as released.
  if (!inputManager) inputManager = Game::Character::Input::InputManager::Current();
  const auto* in = inputManager;
  auto held = [in](InputType type) { return in && in->GetInput<bool>(type, false); };
  inputs.crouch = held(InputType::Crouch);
  inputs.moveInput =
      in ? in->GetInput<vg::Vec2>(InputType::Move, vg::Vec2::zero()) : vg::Vec2::zero();
  inputs.sprint = held(InputType::Sprint);
  inputs.reset = held(InputType::Reset);
  inputs.jump = held(InputType::Jump);
  inputs.shootRope = held(InputType::ShootRope);
  inputs.fly = held(InputType::Fly);

  // Must come before UpdateMoveVector: it may cancel the sprint or force the stick fully forward,
  // and the move vector is built from that result.
  ProceedStamina();
  Health.DoFixedUpdate();

  UpdateMoveVector();
  Footsteps();

  // Only vectors longer than 1 are shortened, so a half-pushed stick still moves the hero slowly.
  if (move.sqrLength() > 1.0f) move = move.normalized();
  const bool walk = held(InputType::Walk);
  // The Walk input swaps the default pace: with WalkByDefault a full stick gives 0.5, and 1.0
  // while Walk is held; without it the two values are exchanged.
  move *= WalkByDefault ? (walk ? 1.0f : 0.5f) : (walk ? 0.5f : 1.0f);

  // The camera is put into its dead mode from here, and the check of the current mode avoids
  // setting it again on every step.
  if (Dead && camera && camera->HasCameraMode(Modes::Type::Dead) &&
      !(mode && mode->Type() == Modes::Type::Dead))
    camera->SetMode(Modes::Type::Dead, false);
  if (inputs.reset) {
    if (camera) camera->ResetCameraMode();
    // The Reset input stands the hero up where his body lies.
    if (Dead)
      if (vg::SceneObject* hips = GetRagdollHips()) {
        // The hips give the place on the ground plane and the ragdoll's root gives the height,
        // since the hips lie or hang at a height that is not that of the feet. This has to happen
        // before Resurrect, which clears the ragdoll.
        const vg::Vec3 at = hips->transform().position();
        transform().setPosition({at.x, CurrentRagdoll()->transform().position().y, at.z});
      }
    Resurrect();
  }

  IPlayerInteractions* interactions = Interactions();
  const bool inVehicle = interactions && interactions->IsInVehicle();
  // Nothing is fired while the attack state is cleared below (walking to a
  // vehicle, inside one, swimming): the record alone would still shoot once.
  const bool canFight = !MoveToCar && !inVehicle && !IsSwiming;
  // False without an animation controller, in which case the hero can neither fire nor start
  // aiming on foot.
  const bool onGround = animController_ && animController_->OnGround();
  const bool fire = held(InputType::Fire) && !Dead && canFight && animController_ &&
                    animController_->CanShootInCurrentState();
  // Aiming needs a ranged weapon and either ground contact or flight; in an ordinary fall or jump
  // the input is ignored.
  const bool aim = held(InputType::Aim) && !Dead && !inputs.shootRope && (onGround || IsFlying()) &&
                   GetWeaponType() == WeaponArchetype::Ranged;

  if (IHeroCrosshair* autoAim = IHeroCrosshair::Current(); autoAim && autoAim->UseAutoAim())
    if (!fire && autoAim->HasAutoAimTarget()) {
      // Auto-aim moves the crosshair only while the hero is not firing.
      autoAim->MoveCrosshair();
      autoAim->ColorCrosshair();
    }

  // The attack runs before the move state is updated, so Attack still sees the state of the
  // previous step.
  UpdateAttackState(fire);
  if (attackState.CanAttack) Attack();

  // Kept because PresentMoveState acts on the change between the two states and not on the state
  // itself.
  const MoveState previous = state;
  UpdateMoveState(aim);
  PresentMoveState(previous);

  attackState.Aim = state == MoveState::Aim || state == MoveState::FlyAim;
  Aim(attackState.Aim);

  // A point 100 units ahead along the view, so the animation gets a target to look at and not a
  // direction.
  lookPos = transform().position() + LookVector() * 100.0f;

  // Clears the attack record after the move state was chosen, so the animation input below shows
  // neither an attack nor aiming.
  if (!canFight) {
    attackState.MeleeAttackState = MeleeAttackState::None;
    attackState.RangedAttackState = RangedAttackState::None;
    attackState.Aim = false;
    attackState.CanAttack = false;
  }

  animInput_.camMove = move;
  // The raw stick is passed beside the camera-relative move. It already contains the forced
  // forward value of a sprint.
  animInput_.inputMove = vg::Vec3{inputs.moveInput.x, inputs.moveInput.y, 0.0f};
  animInput_.lookPos = lookPos;
  animInput_.crouch = state == MoveState::Crouch;
  // Jump and sprint are held back while the hero walks to a vehicle, so they cannot interrupt the
  // approach animation.
  animInput_.jump = inputs.jump && !MoveToCar;
  animInput_.die = Dead;
  animInput_.reset = inputs.reset;
  animInput_.smoothAimRotation = false;
  animInput_.aimTurn = false;
  animInput_.sprint = inputs.sprint && !MoveToCar;
  animInput_.shootRope = inputs.shootRope;
  // Follows the base state and not the current one, so a hero who aims or sprints in the air still
  // counts as flying.
  animInput_.fly = defMoveState == MoveState::Fly;
  animInput_.AttackState = attackState;
  if (animController_) animController_->Move(animInput_);
}

// Spends and refills stamina and decides whether a sprint may go on. It edits the input record, so
// later steps see the corrected sprint and stick.
void Player::ProceedStamina() {
  const float dt = vg::Time::deltaTime();
  CharacterStat& stamina = stats_->stamina;
  const float cost = IsFlying() ? StaminaPerFlySprint : StaminaPerSprint;
  const float forward = animController_ ? animController_->GetForwardAmount() : 0.0f;

  // Counts down on every step and may run far below zero. Sprinting and jumping set it back to the
  // timeout, which postpones the refill.
  StaminaRefillDelay -= dt;
  if (StaminaRefillDelay <= 0.0f && !inputs.sprint && !inputs.jump && forward < 0.5f && !IsSwiming)
    stamina.DoFixedUpdate();
  // Swimming is charged by time: with StaminaPerSwim 2 and a step of 0.02 s, each step takes 0.04.
  if (IsSwiming) stamina.SetAmount(-StaminaPerSwim * dt);
  // The whole cost of one second must be available, although a step takes only its share. With a
  // cost of 10, a hero with 8 stamina cannot sprint, even though one step of 0.02 s would take
  // just 0.2. The display is told of the refused amount while the stamina itself stays unchanged.
  if (inputs.sprint && stamina.Current < cost) {
    inputs.sprint = false;
    if (CharacterStatDisplay* display = stamina.StatDisplay.get()) display->OnChanged(-cost);
  }
  // Standing still with the sprint input held costs nothing; the forward amount comes from the
  // animation controller.
  if (inputs.sprint && forward > 0.0f) {
    stamina.SetAmount(-cost * dt);
    StaminaRefillDelay = StaminaRefillDelayTimeout;
  }
  // Sprinting always runs forward.
  if (inputs.sprint) inputs.moveInput.y = 1.0f;
  if (stamina.Current < StaminaPerJump)
    if (auto* offers = IHelpOffers::Current())
      offers->OfferAssistance(IHelpOffers::Kind::Stamina, {});
  vg::AudioSource* breathing = StaminaAduioSource.get();
  // With a maximum of 100 the heavy breathing starts below 15 and loops until stamina is back at
  // 15 or more. The isPlaying test keeps the clip from restarting at every step.
  if (stamina.Current < kLowStaminaShare * stamina.Max) {
    if (breathing && !breathing->isPlaying()) {
      breathing->loop = true;
      breathing->play();
    }
    if (auto* bar = dynamic_cast<StatBar*>(stamina.StatDisplay.get())) bar->Blink(bar->BarColor);
  } else if (breathing && breathing->isPlaying()) {
    breathing->stop();
  }
  if (weaponController_ && weaponController_->CurrentWeaponUsesEnergy())
    weaponController_->RefreshAmmoText();
}

void Player::ChangeStaminaForJump() {
  stats_->stamina.Change(-StaminaPerJump);
  StaminaRefillDelay = StaminaRefillDelayTimeout;
}

// Builds the wanted direction in world space, either from the stick and the camera or, on the way
// to a vehicle, from the navigation path.
void Player::UpdateMoveVector() {
  if (MoveToCar) {
    MoveToCarFunction();
    return;
  }
  vg::Transform* camera = cam ? &cam->transform() : nullptr;
  if (camera) {
    // In flight the camera's pitch is kept, so looking up and pushing forward climbs. On foot it
    // is flattened and brought back to length 1: a forward of (0.6, -0.8, 0) becomes (1, 0, 0), so
    // looking down does not slow the hero.
    vg::Vec3 camForward = camera->forward();
    if (!IsFlying()) {
      camForward.y = 0.0f;
      camForward = camForward.normalized();
    }
    move = camForward * inputs.moveInput.y + camera->right() * inputs.moveInput.x;
  } else {
    // No camera: the stick moves along the world axes.
    move = vg::Vec3{inputs.moveInput.x, 0.0f, inputs.moveInput.y};
  }
  // The timer measures one uninterrupted walk to a vehicle, so any step without such a walk clears
  // it.
  MoveToCarTimer = 0.0f;
  AgentOff();
}

void Player::AgentOff() {
  if (vg::NavMeshAgent* a = agent.get(); a && a->enabled()) a->setEnabled(false);
}

// One step of the walk to the chosen vehicle. Each way out clears MoveToCar and switches the agent
// off, and move stays zero unless the walk goes on to the end of the method.
void Player::MoveToCarFunction() {
  move = vg::Vec3::zero();
  IPlayerInteractions* interactions = Interactions();
  vg::NavMeshAgent* navAgent = agent.get();
  vg::SceneObject* doorPoint = CarToMove.get();
  vg::Transform* door = doorPoint ? &doorPoint->transform() : nullptr;
  if (!interactions || !interactions->HasTargetVehicle() || !navAgent || !door) {
    MoveToCar = false;
    AgentOff();
    return;
  }
  const vg::Vec3 position = transform().position();
  MoveToCarTimer += vg::Time::deltaTime();
  // A vehicle that moves too fast keeps the timer at zero, so the timeout counts only while it is
  // slow enough to enter.
  if (interactions->TargetVehicleSpeed() > BlocketMoveToCarSpeed) {
    MoveToCarTimer = 0.0f;
  } else if (MoveToCarTimer >= MoveToCarTimeout && interactions->InteractionAllowed()) {
    // Too long on the way: the get-in starts from where the hero stands. The timer is left at its
    // value, because GetInOutVehicle reads it and then seats him without the animation.
    AgentOff();
    MoveToCar = false;
    interactions->InteractionWithVehicle();
    return;
  }
  // The vehicle has got too far away, so the hero gives up.
  if (vg::distance(position, interactions->TargetVehiclePosition()) > RangeToStop) {
    MoveToCar = false;
    AgentOff();
    return;
  }
  // Any stick movement hands control back to the player. A sprint that passed the stamina check
  // counts as well, because ProceedStamina has already set the stick to forward.
  if (inputs.moveInput.sqrLength() > 0.0f) {
    MoveToCar = false;
    AgentOff();
    interactions->RemoveObstacles();
    return;
  }
  // The agent has to be enabled before it is given a destination.
  if (!navAgent->enabled()) navAgent->setEnabled(true);
  navAgent->setDestination(door->position());
  // DistanceForDoor is compared with a squared length: a value of 4 lets the hero enter from 2
  // units away. A blocked door keeps him walking until the timeout above.
  if ((door->position() - position).sqrLength() <= DistanceForDoor &&
      interactions->InteractionAllowed() && !interactions->IsDoorBlocked(BlockedLayerMask)) {
    AgentOff();
    MoveToCar = false;
    interactions->InteractionWithVehicle();
    return;
  }
  // The agent only supplies the next corner of the path; the hero is moved through the normal
  // movement. The filter smooths the direction so he does not snap round at corners, and the final
  // normalizing restores full length after the averaging.
  const vg::Vec3 direction = (navAgent->steeringTarget() - position).normalized();
  velocityFilter->AddSample({direction.x, direction.z});
  const vg::Vec2 smooth = velocityFilter->GetValue();
  move = vg::Vec3{smooth.x, 0.0f, smooth.y}.normalized();
}

IPlayerInteractions* Player::Interactions() const {
  return IPlayerInteractions::Current();
}

// ---- movement state --------------------------------------------------------

void Player::UpdateMoveState(bool aim) {
  // The branches are ordered by priority: sprint, aim, crouch, flight toggle, base state. While
  // needToSwitchDefMoveState is set the first three are passed over, so a toggled base state is
  // taken up before anything else can hide it.
  if (inputs.sprint && !inputs.fly && !needToSwitchDefMoveState) {
    if (IsFlying())
      state = MoveState::FlySprint;
    else if (animController_ && animController_->OnGround())
      state = MoveState::Sprint;
    else
      state = MoveState::Default;
  } else if ((aim || attackState.Aim) && !needToSwitchDefMoveState) {
    state = IsFlying() ? MoveState::FlyAim : MoveState::Aim;
  } else if (inputs.crouch && !needToSwitchDefMoveState) {
    // Crouch has no flight variant, unlike sprint and aim.
    state = MoveState::Crouch;
  } else if (animController_ && animController_->UseSuperFly && inputs.fly &&
             !animController_->IsWallClimbing() && !animController_->IsRopeFlying()) {
    // A negative switch time means no toggle has happened yet. After a toggle at 10.0 s, another
    // one is accepted only later than 10.3 s.
    const float now = vg::Time::time();
    if (moveStateSwitchTime < 0.0f || now - moveStateSwitchTime > kMoveStateSwitchDelay) {
      if (defMoveState == MoveState::Fly)
        ResetMoveState();
      else
        defMoveState = MoveState::Fly;
      // Only the base state has changed so far. The current state follows in the last branch, once
      // the fly input is released.
      needToSwitchDefMoveState = true;
      moveStateSwitchTime = now;
    }
  } else {
    state = defMoveState;
    needToSwitchDefMoveState = false;
  }
}

void Player::SetCameraConfiguration(const std::string& name) {
  if (mode) mode->SetCameraConfigMode(name);
}

// Brings the control panel, the camera and the sprint shake in line with the new state. It acts on
// changes, so the camera settings are not written again at every step.
void Player::PresentMoveState(MoveState previous) {
  if (state != previous) {
    if (auto* controls = ControlsPanelManager::Instance()) {
      if (state == MoveState::Fly) controls->SwitchSubPanel(ControlsType::Character, 1);
      if (state == MoveState::Default) controls->SwitchSubPanel(ControlsType::Character, 0);
    }
  }
  // Handled before the early return below, because flying close to a wall can begin or end while
  // the move state stays the same.
  const bool flyNearWalls = animController_ && animController_->FlyNearWalls();
  if (flyNearWalls && !nearWalls) {
    nearWalls = true;
    SetCameraConfiguration("SuperFlyNearWalls");
  } else if (!flyNearWalls && nearWalls) {
    nearWalls = false;
    SetCameraConfiguration(state == MoveState::FlySprint ? "SuperFlySprint" : "SuperFly");
  }
  // A state change in the same step overrides the near-wall camera chosen above.
  if (state == previous) return;
  if (previous == MoveState::Sprint) StopSprintShake();
  switch (state) {
    case MoveState::Default:
      SetCameraConfiguration("Default");
      break;
    case MoveState::Aim:
    case MoveState::FlyAim:
      // The choice is made on entering the state; an attack that begins later while aiming does
      // not change it.
      SetCameraConfiguration(attackState.RangedAttackState != RangedAttackState::None ? "Aim"
                                                                                      : "MeleeAim");
      break;
    case MoveState::Crouch:
      SetCameraConfiguration("Crouch");
      break;
    case MoveState::Sprint:
      SetCameraConfiguration("Sprint");
      if (EffectManager* effects = EffectManager::Instance()) {
        auto* shake = effects->Create<Game::Character::CameraEffects::SprintShake>();
        // The shake loops, so it must be stopped explicitly; StopSprintShake does this on leaving
        // the sprint, on a knock-down and on death.
        shake->Loop = true;
        shake->Play();
        sprintShake = shake;
      }
      break;
    case MoveState::Fly:
      SetCameraConfiguration("SuperFly");
      break;
    case MoveState::FlySprint:
      SetCameraConfiguration("SuperFlySprint");
      break;
  }
}

void Player::StopSprintShake() {
  // The effect is held by a reference that may have become empty, so it is checked before use.
  if (auto* shake = sprintShake.get(); shake && shake->Playing()) shake->Stop();
}

// ---- swimming, drowning, height --------------------------------------------

bool Player::ToHighToFly() const {
  return IsFlying() && animController_ && transform().position().y > animController_->MaxHigh;
}

// The direction the hero should look in. When the camera faces him from the front, its forward is
// mirrored across the plane he faces: camera (0, 0, -1) with hero (0, 0, 1) gives (0, 0, 1), so he
// does not try to look behind himself.
vg::Vec3 Player::LookVector() const {
  const vg::Vec3 heroForward = transform().forward();
  const vg::Transform* camera = cam ? &cam->transform() : nullptr;
  if (!camera) return heroForward;
  const vg::Vec3 camF = camera->forward();
  return vg::dot(camF, heroForward) < 0.0f ? vg::reflect(camF, heroForward) : camF;
}

// The hero swims once the water stands higher above his position than SwimOffset, whose sign is
// ignored: with -1.5 he wades at a depth of 1.4 and swims at 1.6.
bool Player::CheckSwiming() {
  if (IsFlying() || IsTransformer) return false;
  if (IsInWater && WaterHeight() - transform().position().y > std::fabs(SwimOffset)) {
    Swim();
    return true;
  }
  return false;
}

// On foot the hero drowns only when he swims with no stamina left. In a vehicle or as a
// transformer, water contact alone is enough.
bool Player::CheckDrowning() {
  if (!IsInWater || IsFlying()) return false;
  IPlayerInteractions* interactions = Interactions();
  const bool inVehicle = interactions && interactions->IsInVehicle();
  if (IsTransformer || inVehicle || (IsSwiming && stats_->stamina.Current <= 0.0f)) {
    Drowning(WaterHeight(), 1.0f);
    return true;
  }
  return false;
}

// ---- falls -----------------------------------------------------------------

void Player::UpdateOnFallImpact() {
  if (!animController_) return;
  if (animController_->useSuperheroLandings)
    animController_->OnFallImpactCallback = [this](vg::Vec3 v) { OnFallImpactSuperhero(v); };
  else
    animController_->OnFallImpactCallback = [this](vg::Vec3 v) { OnFallImpact(v); };
}

void Player::PlayFallShake(float impactVelocity) {
  if (EffectManager* effects = EffectManager::Instance()) {
    auto* fall = effects->Create<Game::Character::CameraEffects::Fall>();
    fall->ImpactVelocity = impactVelocity;
    fall->Play();
  }
}

void Player::OnFallImpact(vg::Vec3 velocity) {
  float timeScale = vg::Time::timeScale();
  // Avoids a division by zero when an impact arrives while time is stopped.
  if (timeScale == 0.0f) timeScale = 1.0f;
  const float speed = std::fabs(velocity.y);
  // In slow motion a faster impact is needed: a threshold of 10 becomes 20 at half speed. Landing
  // in water causes neither damage nor a knock-down.
  if (speed <= FallVelocityTreshhold / timeScale || IsInWater) return;
  vg::Rigidbody* rb = MainRigidbody();
  const float mass = rb ? rb->mass : 1.0f;
  // Damage grows with the square of the excess speed. At normal time, with a threshold of 10 and a
  // mass of 75, landing at 20 gives 100 damage, and at 15 only 25.
  const float over = speed - FallVelocityTreshhold;
  OnHit(DamageType::Collision, nullptr, over * over * mass / 75.0f, transform().position(),
        vg::Vec3::up(), 0.0f);
  // Checked after the damage, because OnHit may have killed the hero, and his death makes its own
  // ragdoll.
  if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
  // No camera shake in the first five seconds of a level, when the hero may still be dropping onto
  // the ground at his start point.
  if (vg::Time::timeSinceLevelLoad() > 5.0f) PlayFallShake(speed);
}

// The superhero landing causes no fall damage and no knock-down, only the shake and the explosion.
// The multipliers weigh each axis before the length is taken: (3, -20, 4) with (0, 1, 0) counts as
// 20.
void Player::OnFallImpactSuperhero(vg::Vec3 velocity) {
  const vg::Vec3 scaled = vg::scale(velocity, TriggerSpeedMults);
  const float speed = scaled.length();
  if (vg::Time::timeSinceLevelLoad() <= 2.0f || speed < TriggerSpeed || IsInWater) return;
  PlayFallShake(speed);
  LandingExplosion();
}

void Player::LandingExplosion() {
  vg::SceneObject* prefab = LandingExplosionPrefab.get();
  if (!prefab || !UseSuperLandingExplosion || !PoolManager::Exists()) return;
  const vg::Vec3 p = transform().position();
  // The explosion is placed at the height of the ground sensor's surface and not at the hero's
  // own, which may still be slightly above it.
  const float ground = surfaceSensor_ ? surfaceSensor_->CurrGroundSurfaceHeight() : p.y;
  const vg::Vec3 at{p.x + LandingExplosionOffset.x, ground + LandingExplosionOffset.y,
                    p.z + LandingExplosionOffset.z};
  vg::SceneObject* explosion =
      PoolManager::Instance().GetFromPool(*prefab, at, vg::Quat::identity());
  if (!explosion) return;
  // The hero is passed both as owner and as the excluded object, so his own landing does not hurt
  // him.
  if (auto* e = explosion->getComponent<ILandingExplosion>()) e->Init(*this, object());
}

// ---- contacts, knock-downs, death ------------------------------------------

void Player::onCollisionEnter(const vg::Collision& collision) {
  const int layer = collision.layer();
  if (smallDynamicLayer_ >= 0 && layer == smallDynamicLayer_) return;
  if (IsSwiming) return;
  if (animController_ && animController_->useSuperheroLandings &&
      !(BigDynamicLayer() >= 0 && layer == BigDynamicLayer()))
    return;
  Human::onCollisionEnter(collision);
}

// A hard contact knocks the hero over, except where a ragdoll would break the movement: as a
// transformer, on the rope, while gliding, or in super flight with its invulnerability switched
// on.
void Player::OnCollisionSpecific(const vg::Collision& collision) {
  if (IsTransformer) return;
  if (animController_) {
    if (animController_->IsRopeFlying() || animController_->IsGliding()) return;
    if (animController_->IsSuperFlying() && animController_->RDCollInvulOnFly) return;
  }
  // The camera follows the ragdoll's hips from the swap on.
  if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

void Player::VelocityCheck() {
  if (animController_ && animController_->NeedSpeedCheckInCurrentState()) Human::VelocityCheck();
}

void Player::ReplaceOnRagdoll(bool canWakeUp, vg::SceneObject*& initRagdoll, bool isDrowning) {
  StopSprintShake();
  // After a knock-down the hero wakes up on foot unless the controller keeps the flight. Without a
  // controller the state is reset as well.
  if (!animController_ || !animController_->KeepFlyingAfterRagdoll)
    defMoveState = MoveState::Default;
  Human::ReplaceOnRagdoll(canWakeUp, initRagdoll, isDrowning);
}

// Runs once per death: the flag is set before anything else, so a further hit during the steps
// below returns at the top.
void Player::OnDie() {
  if (Dead) return;
  // Marked dead first: the registry's generic death is not the hero's.
  Dead = true;
  StopSprintShake();
  IPlayerInteractions* interactions = Interactions();
  if (interactions && interactions->IsInVehicle()) {
    // Out of the seat first; the vehicle interaction reports the death itself.
    interactions->DieInCar();
    return;
  }
  // The ragdoll has to exist before the death is reported, as the die manager expects the humanoid
  // death to be done.
  OnDieSpecific();
  if (auto* dieManager = IPlayerDieManager::Current()) dieManager->PlayerDied(*this, false);
}

// A ragdoll from an earlier knock-down is kept, so a hero killed while lying down does not get a
// second body.
void Player::OnDieSpecific() {
  // The hero is never pooled: only the final ragdoll.
  if (!CurrentRagdoll()) ReplaceOnRagdoll(false, IsInWater);
}

// Undoes what death, the ragdoll and a vehicle seat switched off or changed. Parts are restored
// from the inside out: health and ragdoll, then the object and its physics, the animation, the
// water state, and last the camera and the controls. It does nothing for a living hero.
void Player::Resurrect() {
  if (!Dead) return;
  // Calls the base of the whole hierarchy directly, passing over the version of the class in
  // between.
  HitEntity::Resurrect();  // health refilled, Dead cleared, registered again
  ClearCurrentRagdoll();
  // Stops routines begun before the death, so that none of them moves the revived hero afterwards.
  stopAllRoutines();
  MoveToCar = false;
  CarToMove = nullptr;

  object().setActive(true);
  // The hero may have died attached to something, such as a vehicle; he is detached with his place
  // in the world kept.
  transform().setParent(nullptr, true);
  if (auto* collider = getComponent<vg::Collider>()) collider->setEnabled(true);
  if (vg::Rigidbody* body = MainRigidbody()) {
    // The body becomes dynamic before its velocity is set, since a velocity has no use on a
    // kinematic body.
    body->isKinematic = false;
    body->setVelocity(vg::Vec3::zero());
  }
  if (auto* sensor = object().getComponentInChildren<CharacterSensor>(true)) sensor->object().setActive(true);
  setEnabled(true);

  // Health is filled again here, with the maximum taken from the stats.
  UpdateStats(true);
  stats_->stamina.Setup();
  CheckReloadOnWakeUp();

  if (auto* animator = getComponent<vg::Animator>()) {
    animator->setEnabled(true);
    // Starts the animator from its default pose, so no half-finished death or seat animation is
    // left.
    animator->rebind();
  }
  if (animController_) {
    animController_->setEnabled(true);
    animController_->Reset();
    animController_->ClimbEnd();
  }
  // The body was switched off where it died (in water, say) and got no trigger exits:
  // the ground sensor starts afresh; the triggers it stands in now enter again.
  if (auto* sensor = getComponent<SurfaceSensor>()) sensor->Reset();
  // Cleared by hand for the same reason. If he stands in water, the new trigger enter sets it
  // again.
  IsInWater = false;
  IsSwiming = false;

  if (CameraManager* camera = CameraManager::Instance()) {
    camera->SetCameraTarget(&object());
    // Back to the mode the camera starts with, which also replaces the dead mode that fixedUpdate
    // chose.
    mode = camera->SetMode(camera->ActivateModeOnStart.get(), false);
    SetCameraConfiguration("Default");
    camera->ResetCameraMode();
  }
  state = MoveState::Default;
  // state was set directly just above; this resets the base state and the drag that flight may
  // have changed.
  ResetMoveState();
  if (auto* controls = ControlsPanelManager::Instance()) {
    controls->SwitchPanel(ControlsType::Character);
    controls->SwitchSubPanel(ControlsType::Character, 0);
  }
}

// Ends a knock-down early through the ragdoll's own wake-up component; without a ragdoll or that
// component nothing happens.
void Player::ResetRagdoll() {
  vg::SceneObject* ragdoll = CurrentRagdoll();
  if (!ragdoll) return;
  if (auto* wakeUper = ragdoll->getComponent<::RagdollWakeUper>())
    wakeUper->DeInitRagdoll(Dead, false, true);
}

// ---- sounds ----------------------------------------------------------------

void Player::Footsteps() {
  vg::AudioSource* source = soundSource.get();
  if (IsFlying() && animController_) {
    if (source) {
      if (!source->isPlaying() && !FlySounds.empty()) {
        const int i = vg::Random::range(0, static_cast<int>(FlySounds.size()));
        // The min keeps the index inside the list even if the random range should return its upper
        // end.
        source->setClip(vg::AudioClip::load(FlySounds[std::min<int>(i, FlySounds.size() - 1)]));
        source->loop = true;
        source->play();
      }
      const float s = std::max(std::fabs(animController_->GetForwardAmount()),
                               std::fabs(animController_->GetStrafeAmount()));
      const float maxHigh = animController_->MaxHigh;
      // The share of the highest allowed altitude: at 50 with a maximum of 100, h is 0.5. Pitch
      // then gains 0.75 * 0.25, about 0.19, and volume gains 0.25 before the sound setting is
      // applied. A maximum of zero would divide by zero, so h is 0 then.
      const float h = maxHigh > 0.0f ? 1.0f - (maxHigh - transform().position().y) / maxHigh : 0.0f;
      source->pitch = s + 0.75f * h * h;
      source->volume = (s + h * h) * SoundManager::instance().GetSoundValue();
    }
    FlyingSound = true;
    return;
  }
  if (FlyingSound) {
    FlyingSound = false;
    if (source) {
      source->stop();
      source->loop = false;
      source->pitch = 1.0f;
      // Back to the footsteps' own volume, which follows the stored sound volume.
      if (auto* controller = getComponent<BaseSoundController>())
        controller->Refresh();
      else
        source->volume = SoundManager::instance().GetSoundValue();
    }
  }
  Human::Footsteps();
}

// ---- the rest of the hero's operations -------------------------------------

void Player::AddHealth(float amount) {
  Health.Change(amount);
  if (IPlayerInteractions* interactions = Interactions())
    if (HitEntity* driver = interactions->DriverStatus()) driver->Health.Change(amount);
  if (vg::SceneObject* ragdoll = CurrentRagdoll())
    if (auto* status = ragdoll->getComponentInChildren<RagdollStatus>(true))
      status->Health.Change(amount);
}

void Player::AddAmmoForCurrentWeapon() {
  if (weaponController_) weaponController_->AddAmmoForCurrentWeapon();
}

void Player::ShowWeapon() {
  if (weaponController_) weaponController_->ShowWeapon();
}

bool Player::CheckIsPlayerWeapon(const Weapon* weapon) const {
  return weapon && weaponController_ && weaponController_->CheckIsThisWeaponControllerWeapon(weapon);
}

void Player::LostCurrentWeapon() {
#ifndef NDEBUG
  vg::log::info("LostCurrentWeapon: the weapon controller must implement it", &object());
#endif
}

// Keeps the heading and removes any tilt, for example after hanging on a leaning vehicle.
void Player::ResetRotation() {
  const vg::Vec3 euler = transform().eulerAngles();
  transform().setEulerAngles({0.0f, euler.y, 0.0f});
}

void Player::ResetMoveState() {
  defMoveState = MoveState::Default;
  if (animController_) animController_->ResetDrag();
}

void Player::BakeRootModelOnPose(vg::SceneObject& model) {
  if (vg::SceneObject* root = rootModel.get())
    CopyPose(model.transform(), root->transform(), -1, nullptr);
}

// ---- vehicles: the hero's side -----------------------------------------------

void Player::SetOutOfVehicleParts(bool out, bool keepKinematic) {
  if (animController_) animController_->setEnabled(out);
  if (auto* collider = getComponent<vg::Collider>()) collider->setEnabled(out);
  if (vg::Rigidbody* rb = MainRigidbody(); rb && !keepKinematic) rb->isKinematic = !out;
  if (auto* sensor = object().getComponentInChildren<CharacterSensor>(true))
    sensor->object().setActive(out);
}

// Carries out both directions: isInOut is true for getting in and false for getting out. It
// chooses between the animated way and the instant one, and reports the change once the hero's
// side is set up.
void Player::GetInOutVehicle(bool isInOut, bool force, IDrivableVehicle& vehicle, bool crash) {
  SetOutOfVehicleParts(!isInOut, IsTransformer);
  if (isInOut) {
    setEnabled(false);
    if (weaponController_) weaponController_->HideWeapon();
  }
  vg::Animator* animator = animController_ ? animController_->Animator() : nullptr;
  if (animator) animator->setEnabled(true);
  if ((!vehicle.HasExitAnimation() || crash) && weaponController_) weaponController_->ShowWeapon();

  bool animated = false;
  vg::Vec3 offset = vg::Vec3::zero();
  if (isInOut) {
    // A walk that ran into its timeout skips the get-in animation, as does a vehicle that has
    // none. The timer is cleared afterwards, so the next entry is judged afresh.
    if (MoveToCarTimer >= MoveToCarTimeout || !vehicle.HasEnterAnimation()) {
      EnterToVehicleInstantly(vehicle);
      MoveToCarTimer = 0.0f;
    } else {
      animated = true;
    }
  } else {
    // Leaving uses the animation only with a free door, no crash and an exit animation to play.
    // The offset goes on to ForcedOutOfTheVehicle, which places the hero with it.
    const bool blocked = vehicle.IsDoorBlockedOffset(BlockedLayerMask, &object(), offset, false);
    if (blocked || crash || !vehicle.HasExitAnimation())
      ForcedOutOfTheVehicle(offset, vehicle);
    else
      animated = true;
  }
  if (animated) {
    vehicle.SetAnimateGetInOut(true);
    // The side is taken from where the hero is now, so it has to be read before he is moved to the
    // exit position.
    const bool left = vehicle.PointOnTheLeft(transform().position());
    if (!isInOut && !IsTransformer) transform().setPosition(vehicle.GetExitPosition(left));
    if (animController_)
      animController_->GetInOutVehicle(vehicle.GetVehicleType(), isInOut, force, left, false,
                                       false);
  }
  // Comes after the exit position and the animation have been requested from the vehicle.
  if (!isInOut) vehicle.ResetDriver();
  CheckReloadOnWakeUp();
  PlayerGetInOutVehicleEvent(isInOut);
}

void Player::EnterToVehicleInstantly(IDrivableVehicle& vehicle) {
  vehicle.SetAnimateGetInOut(false);
  vg::Animator* animator = animController_ ? animController_->Animator() : nullptr;
  if (animator) animator->setEnabled(false);
  if (!IsTransformer) {
    vg::SceneObject* door = vehicle.EnterFromPosition(0);
    if (!door) door = vehicle.VehicleObject();
    // Placed at the first entry point, or at the vehicle itself when it has none.
    if (door) transform().setPosition(door->transform().position());
    transform().setRotation(vg::Quat::identity());
  }
  // Vehicles that drive the hero's animation themselves need no seat pose from here.
  if (vehicle.IsControlsPlayerAnimations() || !animController_) return;
  animController_->SetGetInTrigger(vehicle.GetVehicleType());
  // The animator must be off before the bones are posed below, since it would otherwise write its
  // own pose over them.
  if (animator) animator->setEnabled(false);
  auto* interactions = PlayerInteractionsManager::Instance();
  vg::SceneObject* hips = GetHips();
  vg::SceneObject* seat = interactions ? interactions->DriverHips() : nullptr;
  // The seat pose is copied from a model of the driver's skeleton; without both pairs of hips the
  // hero keeps the pose he has.
  if (hips && seat) {
    PlayerInteractionsManager::MoveCharacterToSitPosition(hips->transform(), seat->transform(),
                                                          1.0f);
    PlayerInteractionsManager::TweakingSkeleton(hips->transform(), seat->transform(), 1.0f);
  }
}

// Puts the hero beside the vehicle at once. He is detached first, so the new position is not
// affected by the vehicle's movement.
void Player::ForcedOutOfTheVehicle(vg::Vec3 offset, IDrivableVehicle& vehicle) {
  transform().setParent(nullptr, true);
  if (vg::Animator* animator = animController_ ? animController_->Animator() : nullptr)
    animator->rebind();
  vehicle.SetAnimateGetInOut(false);
  setEnabled(true);
  const vg::SceneObject* body = vehicle.VehicleObject();
  const vg::Vec3 at = body ? body->transform().position() : transform().position();
  // With the vehicle at (10, 0, 5) and an offset of (2, 0, 0) he stands at (12, 0, 5).
  transform().setPosition(at + offset);
  if (animController_) {
    // Start and end of the exit are called back to back, so the controller goes through its full
    // exit sequence without playing a clip.
    animController_->ExitAnimStart();
    animController_->ExitAnimEnd();
  }
}

// Starts a jump from a vehicle: the driver's place is freed and the animation begins at once,
// while placing the hero and restoring his parts is left to JumpOutRoutine.
void Player::JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                                bool lookOnVehicleFirst, bool jumpInAir, bool revertYRotateOnFinish,
                                IDrivableVehicle& vehicle) {
  (void)lookOnVehicleFirst;
  if (IsTransformer) return;
  vehicle.ResetDriver();
  if (animController_) {
    animController_->StopTweak();
    animController_->setEnabled(true);
    animController_->ExitAnimStart();
    if (vg::Animator* animator = animController_->Animator()) animator->setEnabled(true);
    animController_->GetInOutVehicle(vehicle.GetVehicleType(), false, false, true, true, jumpInAir);
  }
  vg::SceneObject* body = vehicle.VehicleObject();
  // The routine gets a checked reference and not the vehicle itself, because the vehicle may be
  // destroyed while the routine waits.
  vg::Ref<vg::SceneObject> vehicleObject = body;
  // A jump still in progress is replaced, so two routines do not move the hero at the same time.
  if (jumpOutRoutine_) stopRoutine(jumpOutRoutine_);
  // Set before the start and cleared by the routine after its last wait, or just below when no
  // routine could be started.
  jumpingOut_ = true;
  jumpOutRoutine_ = startRoutine(JumpOutRoutine(canWakeUp, animationTimeLength, isReplaceOnRagdoll,
                                                jumpInAir, revertYRotateOnFinish, vehicleObject));
  if (!jumpOutRoutine_) jumpingOut_ = false;
}

vg::Routine Player::JumpOutRoutine(bool canWakeUp, float animationTimeLength,
                                   bool isReplaceOnRagdoll, bool jumpInAir,
                                   bool revertYRotateOnFinish,
                                   vg::Ref<vg::SceneObject> vehicleObject) {
  (void)jumpInAir;
  co_await vg::wait::fixedStep();
  IDrivableVehicle* vehicle =
      vehicleObject ? vehicleObject->getComponent<IDrivableVehicle>() : nullptr;
  if (vehicle && !Dead) {
    if (vg::SceneObject* point = vehicle->GetJumpOutPosition()) {
      vg::SceneObject* hips = GetHips();
      // Moving the hero's root to the jump-out point would drag the hips along. Their world
      // position is saved and put back, so the visible body does not jump; the camera then follows
      // the hips.
      const vg::Vec3 hipsAt = hips ? hips->transform().position() : vg::Vec3::zero();
      transform().setPosition(point->transform().position());
      if (hips) hips->transform().setPosition(hipsAt);
      if (CameraManager* camera = CameraManager::Instance(); camera && hips)
        camera->SetCameraTarget(hips);
    }
  }
  if (animationTimeLength > 0.0f) co_await vg::wait::seconds(animationTimeLength);
  // Looked up again, since the vehicle may have disappeared during the wait; the speed then counts
  // as zero.
  vehicle = vehicleObject ? vehicleObject->getComponent<IDrivableVehicle>() : nullptr;
  const vg::Vec3 velocity = vehicle ? vehicle->Velocity() : vg::Vec3::zero();
  transform().setParent(nullptr, true);
  // Collider, physics and sensor return before the ragdoll swap, so the hero is whole again if no
  // ragdoll is asked for.
  SetOutOfVehicleParts(true, false);
  setEnabled(true);
  if (animController_) animController_->ExitAnimEnd();
  // For jumps whose animation ends facing backwards: the hero is turned half round about his
  // vertical axis before the tilt is removed.
  if (revertYRotateOnFinish) transform().rotate({0.0f, 180.0f, 0.0f});
  ResetRotation();
  jumpingOut_ = false;
  // The handle is dropped, so a later jump does not try to stop a routine that has already
  // finished.
  jumpOutRoutine_ = {};
  if (isReplaceOnRagdoll) {
    vg::SceneObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, false);
    if (ragdoll) {
      // The hips may be a direct child of the ragdoll or sit under a metarig node, depending on
      // the skeleton.
      vg::Transform* hips = ragdoll->transform().find("hips");
      if (!hips) hips = ragdoll->transform().find("metarig/hips");
      if (hips) {
        // The ragdoll is thrown along the vehicle's path: at 10 m/s the push adds 30 m/s, plus 0.2
        // upwards. VelocityChange ignores the bone's mass.
        if (auto* rb = hips->object().getComponent<vg::Rigidbody>())
          rb->addForce(velocity * 3.0f + vg::Vec3::up() * 0.2f, vg::ForceMode::VelocityChange);
        if (CameraManager* camera = CameraManager::Instance())
          camera->SetCameraTarget(&hips->object());
      }
    }
  }
}

// While the hero drives, a separate DriverStatus object attached to the vehicle takes the hits
// meant for him. Getting in creates it and getting out removes it again.
void Player::ProceedDriverStatus(IDrivableVehicle& vehicle, bool isGettingIn,
                                 float delayedActivateTime) {
  using Game::Enemy::DriverStatus;
  if (!isGettingIn) {
    if (DriverStatus* status = InitiatedDriverStatus.get()) {
      // The hero's reference is dropped before the object is released. The vehicle's driver is
      // cleared only if it is still this status, so another driver is left in place.
      InitiatedDriverStatus.reset();
      if (vehicle.GetCurrentDriver() == status) vehicle.SetCurrentDriver(nullptr);
      // An object the pool does not take back is destroyed instead, so it does not stay on the
      // vehicle.
      if (!PoolManager::Exists() || !PoolManager::Instance().ReturnToPool(&status->object()))
        vg::engine().destroy(&status->object());
    }
    return;
  }
  vg::SceneObject* prefab = DriverStatusPrefab.get();
  vg::SceneObject* body = vehicle.VehicleObject();
  if (!prefab || !body) {
    vg::log::warning("Player: DriverStatusPrefab is not set; nothing takes hits for the driver",
                     &object());
    return;
  }
  vg::SceneObject* seat = nullptr;
  // Remembered because the failure path below and the removal of the listener both depend on where
  // the object came from.
  const bool pooled = PoolManager::Exists();
  if (pooled)
    seat = PoolManager::Instance().GetFromPool(*prefab);
  else
    seat = vg::engine().instantiate(*prefab);
  if (!seat) return;
  DriverStatus* status = seat->getComponentInChildren<DriverStatus>(true);
  if (!status) {
    vg::log::warning("Player: DriverStatusPrefab has no DriverStatus", &object());
    if (!pooled || !PoolManager::Instance().ReturnToPool(seat)) vg::engine().destroy(seat);
    return;
  }
  // Attached without keeping its world position, because the next two lines set place and rotation
  // relative to the vehicle.
  seat->transform().setParent(&body->transform(), false);
  seat->transform().setLocalPosition(vehicle.GetDriverStatusPosition());
  seat->transform().setLocalEulerAngles(vehicle.GetDriverStatusRotation());
  // The listener may outlive the vehicle, so it holds a checked reference and does nothing once
  // the vehicle is gone.
  vg::Ref<vg::SceneObject> vehicleRef = body;
  const vg::ListenerId forward = status->DamageEvent.add(
      [vehicleRef](float damage, HitEntity* owner) {
        if (vehicleRef)
          if (auto* v = vehicleRef->getComponent<IDrivableVehicle>())
            v->OnDriverStatusDamageEvent(damage, owner);
      },
      *status);
  // A pooled status is used again later. Without removing the listener on its return, damage to
  // the next driver would also be reported to this vehicle.
  if (pooled) {
    vg::Ref<DriverStatus> ref = status;
    PoolManager::Instance().AddBeforeReturnEvent(
        seat, PoolManager::PoolEvent([ref, forward](vg::SceneObject&) {
          if (DriverStatus* s = ref.get()) s->DamageEvent.remove(forward);
        }));
  }
  InitiatedDriverStatus = status;
  // The status learns its owner and whether it can be hurt before the vehicle gets it as driver.
  status->Init(&object(), vehicle.IsDriverVulnerable());
  vehicle.SetCurrentDriver(status);
  if (delayedActivateTime > 0.0f) {
    seat->setActive(false);
    invoke("DelayedDriverStatusActivator", delayedActivateTime);
  } else {
    seat->setActive(true);
  }
}

// Reads the reference at the time it runs, so nothing is activated when the hero has left the seat
// in the meantime.
void Player::DelayedDriverStatusActivator() {
  if (Game::Enemy::DriverStatus* status = InitiatedDriverStatus.get())
    status->object().setActive(true);
}

void Player::ApplyOffset(vg::Vec3 offset) {
  // Routines need an active object, so an offset for a hidden hero is dropped and not kept for
  // later.
  if (!object().activeInHierarchy()) return;
  startRoutine(ApplyOffsetRoutine(offset));
}

vg::Routine Player::ApplyOffsetRoutine(vg::Vec3 offset) {
  // Waits for the end of the frame and then reads the position, so the offset is added to whatever
  // place this frame's animation and movement have given him.
  co_await vg::wait::endOfFrame();
  transform().setPosition(transform().position() + offset);
}
