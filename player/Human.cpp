/*
 * Adds a body to HitEntity: speed checks, footsteps, swimming, weapon requests and the swap to a
 * ragdoll. A knock, a too fast move or death leads to ReplaceOnRagdoll, which finds a ragdoll,
 * gives it the body's pose, hides the body and arranges either a wake-up or a timed clean-up.
 * currentRagdoll_, ragdollFromPool_ and ragdollClearTime_ describe that ragdoll, and ForgetRagdoll
 * resets them together. FindControllers has to run before weapon or animation calls have an
 * effect; without a weapon controller they do nothing or return a default.
 */
#include "player/Human.h"

#include <algorithm>
#include <cmath>

#include "combat/IWeaponController.h"
#include "controls_camera/CameraManager.h"
#include "core/PoolManager.h"
#include "core/SlowUpdateProc.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "npc/RagdollDrowning.h"
#include "npc/RagdollWakeUper.h"
#include "player/AnimationController.h"
#include "player/ICombatantRegistry.h"
#include "player/IEntityRegistry.h"
#include "player/IPickUpDrops.h"
#include "player/IPlayerDieManager.h"
#include "player/IPlayerRagdollSource.h"
#include "player/IVehicleDriverSource.h"
#include "player/Player.h"
#include "player/SurfaceSensor.h"

namespace {

using Game::Character::CameraManager;

// A missing pool or a failed request ends as nullptr, so the caller can go on without this prefab.
vg::SceneObject* TakeFromPool(vg::SceneObject& prefab) {
  if (!PoolManager::Exists()) return nullptr;
  try {
    return PoolManager::Instance().GetFromPool(prefab);
  } catch (const PoolManager::PoolError& e) {
    vg::log::warning(e.what(), &prefab);
    return nullptr;
  }
}

}  // namespace

// Walks both hierarchies together and pairs children by name. The two roots are not copied, and a
// child without a namesake is skipped with everything below it. A negative layer leaves layers
// alone; bodies, when given, collects the rigidbodies found on the matched targets.
void Human::CopyPose(const vg::Transform& src, vg::Transform& dst, int layer,
                     std::vector<vg::Rigidbody*>* bodies) {
  for (vg::Transform* from : src.children()) {
    const std::string& name = from->object().name();
    for (vg::Transform* to : dst.children()) {
      if (to->object().name() != name) continue;
      to->setLocalPosition(from->localPosition());
      to->setLocalRotation(from->localRotation());
      to->setLocalScale(from->localScale());
      if (layer >= 0) to->object().setLayer(layer);
      if (bodies)
        if (auto* rb = to->object().getComponent<vg::Rigidbody>()) bodies->push_back(rb);
      CopyPose(*from, *to, layer, bodies);
      // Only the first target child of that name takes the pose.
      break;
    }
  }
}

void Human::describe(vg::TypeBuilder<Human>& b) {
  b.inherit<HitEntity>();
  b.field("soundSource", &Human::soundSource)
      .field("footsteps", &Human::footsteps)
      .field("SwimSplashes", &Human::SwimSplashes)
      .field("SwimOffset", &Human::SwimOffset)
      .field("SwimLerpMult", &Human::SwimLerpMult)
      .field("DamagePerDrow", &Human::DamagePerDrow)
      .field("WaterEffect", &Human::WaterEffect)
      .field("Ragdoll", &Human::Ragdoll)
      .field("RagdollWakeUper", &Human::RagdollWakeUper)
      .field("DestroyTime", &Human::DestroyTime)
      .field("LayerNumber", &Human::LayerNumber)
      .field("PickupPrefab", &Human::PickupPrefab)
      .field("rootModel", &Human::rootModel)
      .field("IsTransformer", &Human::IsTransformer)
      .field("OnCollisionKnockingTreshold", &Human::OnCollisionKnockingTreshold)
      .field("IsSwiming", &Human::IsSwiming)
      .field("IsDrowning", &Human::IsDrowning)
      .field("Remote", &Human::Remote);
  b.method("ClearCurrentRagdoll", &Human::ClearCurrentRagdoll)
      .method("Init", &Human::Init)
      .method("DeInit", &Human::DeInit);
}
VG_REGISTER(Human, "Human")

Human::Human() = default;
Human::~Human() = default;

void Human::awake() {
  HitEntity::awake();
  // The check is spaced out, so it measures a mean speed over about a second and not the jitter of
  // single steps.
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { VelocityCheck(); }, 1.0f);
  lastPosition = transform().position();
  // Looked up only while negative, so a known layer number is kept.
  if (characterLayer_ < 0) characterLayer_ = vg::layers::nameToLayer("Character");
  if (bigDynamicLayer_ < 0) bigDynamicLayer_ = vg::layers::nameToLayer("BigDynamic");
  if (vg::SceneObject* wakeUper = RagdollWakeUper.get(); wakeUper && PoolManager::Exists())
    PoolManager::Instance().InitPoolingPrefab(*wakeUper, 2);
  if (!surfaceSensor_) surfaceSensor_ = object().getComponentInChildren<SurfaceSensor>(true);
}

void Human::onEnable() {
  // A body switched on is often moved there at once (a teleport, a wake-up):
  // that jump must not read as speed.
  checkSpeedTimer = CheckSpeedTime;
  // A negative time tells VelocityCheck that there is no earlier sample to measure from.
  lastCheckTime_ = -1.0f;
  lastPosition = transform().position();
}

void Human::fixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
  // Without a sensor IsInWater keeps its last value.
  if (surfaceSensor_) IsInWater = surfaceSensor_->InWater();
  // A negative time means that no clean-up is pending.
  if (ragdollClearTime_ >= 0.0f && vg::Time::timeSinceLevelLoad() >= ragdollClearTime_) {
    ClearCurrentRagdoll();
    ragdollClearTime_ = -1.0f;
  }
}

void Human::Initialization(bool setUpHealth) {
  HitEntity::Initialization(setUpHealth);
  if (!rootModel) {
    // The last animator below the body that is not the body's own.
    vg::Animator* own = getComponent<vg::Animator>();
    for (vg::Animator* a : object().getComponentsInChildren<vg::Animator>(true))
      if (a != own && &a->object() != &object()) rootModel = &a->object();
  }
  FindControllers();
  if (!soundSource) {
    // A body without an audio source gets one, set not to play by itself.
    vg::AudioSource* source = getComponent<vg::AudioSource>();
    if (!source) {
      source = object().addComponent<vg::AudioSource>();
      source->playOnAwake = false;
    }
    soundSource = source;
  }
  // Initialization can run again on a reused body, so the lists are emptied first or the clips
  // would pile up.
  footstepClips_.clear();
  for (const std::string& name : footsteps) footstepClips_.push_back(vg::AudioClip::load(name));
  splashClips_.clear();
  for (const std::string& name : SwimSplashes) splashClips_.push_back(vg::AudioClip::load(name));
}

void Human::InitializationWithoutHPAndAnimator() {
  FindControllers();
}

// The two controllers are looked up afresh on each call, while a sensor already held is kept.
void Human::FindControllers() {
  animController_ = getComponent<AnimationController>();
  weaponController_ = object().getComponent<IWeaponController>();
  if (!surfaceSensor_) surfaceSensor_ = object().getComponentInChildren<SurfaceSensor>(true);
}

// Begins a new life like Initialization does, but leaves controllers, model and sound clips as
// they are.
void Human::Init() {
  Health.Setup();
  Dead = false;
  DiedEvent.clear();
  if (auto* registry = IEntityRegistry::Current()) registry->Register(*this);
}

void Human::DeInit() {
  ClearCurrentRagdoll();
}

// Looked up on first use, and again whenever the cached reference is empty.
vg::Rigidbody* Human::MainRigidbody() {
  if (!mainRigidbody_) mainRigidbody_ = getComponent<vg::Rigidbody>();
  return mainRigidbody_.get();
}

void Human::OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
                  vg::Vec3 hitVector, float defenceReduction) {
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
  // The alarm is separate from the damage: it also goes out when the base call ignored the hit
  // because the body was dead. A hit without an owner, such as drowning, raises none.
  if (owner)
    if (auto* registry = ICombatantRegistry::Current())
      registry->OverallAlarm(*owner, this, transform().position(), AlarmShoutRange, false);
}

void Human::Drowning(float waterHeight, float mult) {
  if (Dead) return;
  // DamagePerDrow is a rate per second: 10 with a mult of 2 and a frame of 0.02 s makes 0.4 damage
  // before the Water defence.
  OnHit(DamageType::Water, nullptr, DamagePerDrow * mult * vg::Time::deltaTime(), vg::Vec3::zero(),
        vg::Vec3::zero(), 0.0f);
}

float Human::WaterHeight() const {
  return surfaceSensor_ ? surfaceSensor_->CurrWaterSurfaceHeight()
                        : WaterSensor::defaultSurfaceHeight;
}

// Estimates speed from the distance covered since the last check and knocks the body down when it
// is too fast. While checkSpeedTimer runs, samples are taken but not judged.
void Human::VelocityCheck() {
  const float now = vg::Time::fixedTime();
  const float elapsed = lastCheckTime_ < 0.0f ? 0.0f : now - lastCheckTime_;
  lastCheckTime_ = now;
  const vg::Vec3 position = transform().position();
  vg::Vec3 moved = position - lastPosition;
  // Height is dropped, so falling straight down does not count as speed.
  moved.y = 0.0f;
  // Stored before the early returns, so a jump made during the grace time is not measured later.
  lastPosition = position;
  if (checkSpeedTimer > 0.0f) {
    checkSpeedTimer -= elapsed;
    return;
  }
  // Without elapsed time there is no speed, and the division below would be by zero.
  if (elapsed <= 0.0f) return;
  if (moved.length() / elapsed > MinVelocityToFall && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

void Human::Swim() {
  const vg::Vec3 p = transform().position();
  const vg::Vec3 target{p.x, WaterHeight() + SwimOffset, p.z};
  // Covers a share of the remaining gap each frame: a SwimLerpMult of 5 and a frame of 0.02 s
  // close a tenth of it.
  transform().setPosition(vg::lerp(p, target, SwimLerpMult * vg::Time::deltaTime()));
  // The name is compared first, so fists already in hand are not activated again.
  if (weaponController_ && std::string_view(weaponController_->CurrentWeaponName()) != "Fists")
    weaponController_->ActivateFists();
}

// Doubles the stronger of the two inputs, so 0.5 forward with -0.2 strafe gives 1. Results up to
// 0.6 are divided by lowInputMultiplier, and the cut-off at 0.1 is applied after that division.
float Human::FootstepIntensity(float forwardAmount, float strafeAmount) {
  float a = 2.0f * std::max(std::fabs(forwardAmount), std::fabs(strafeAmount));
  if (a <= 0.6f) a /= lowInputMultiplier;
  return a <= 0.1f ? 0.0f : a;
}

// Spaces the steps with a countdown that runs faster at higher intensity: a clip of 0.5 s at
// intensity 2 is followed by the next after 0.25 s.
void Human::Footsteps() {
  if (!surfaceSensor_ || !(surfaceSensor_->AboveGround() || surfaceSensor_->InWater())) return;
  if (!animController_) return;
  const float a =
      FootstepIntensity(animController_->GetForwardAmount(), animController_->GetStrafeAmount());
  if (a <= 0.0f) return;
  vg::AudioSource* source = soundSource.get();
  if (!source || footstepClips_.empty()) return;
  // Reloading the clips can shorten the list, so the kept index is brought back into range before
  // use.
  footstepIndex %= static_cast<int>(footstepClips_.size());
  // On a silent source the current clip starts without advancing the index, and its length seeds
  // the countdown.
  if (!source->isPlaying()) {
    source->setClip(footstepClips_[footstepIndex]);
    source->play();
    timeToClipEnd = footstepClips_[footstepIndex]->length();
    return;
  }
  timeToClipEnd -= a * vg::Time::deltaTime();
  if (timeToClipEnd > 0.0f) return;
  footstepIndex = (footstepIndex + 1) % static_cast<int>(footstepClips_.size());
  SplashIndex =
      splashClips_.empty() ? 0 : (SplashIndex + 1) % static_cast<int>(splashClips_.size());
  // The footstep clip sets the pace even when a splash is what sounds.
  timeToClipEnd = footstepClips_[footstepIndex]->length();
  if (IsInWater && !splashClips_.empty())
    source->playOneShot(splashClips_[SplashIndex]);
  else
    source->playOneShot(footstepClips_[footstepIndex]);
}

::AttackState& Human::UpdateAttackState(bool attack) {
  attackState = ::AttackState{};  // melee None, ranged None, no weapon types, no aim, no attack
  IWeaponController* w = weaponController_;
  if (!w) return attackState;
  const WeaponArchetype archetype = w->CurrentArchetype();
  if (archetype == WeaponArchetype::Ranged)
    attackState.RangedWeaponType = w->CurrentRangedWeaponType();
  // Without an attack request only the ranged weapon's type is reported; Aim stays false and both
  // moves stay None.
  if (!attack) return attackState;
  if (archetype == WeaponArchetype::Ranged) {
    attackState.Aim = true;
    attackState.RangedAttackState = w->CurrentRangedAttackState();
    // In any other ranged state, such as Recharge, the body goes on aiming but may not attack.
    attackState.CanAttack = attackState.RangedAttackState == RangedAttackState::Shoot;
  } else if (archetype == WeaponArchetype::Melee) {
    attackState.MeleeWeaponType = w->CurrentMeleeWeaponType();
    // A cooldown holds the stance: Idle with Aim set, but no CanAttack.
    if (w->MeleeOnCooldown()) {
      attackState.MeleeAttackState = MeleeAttackState::Idle;
      attackState.Aim = true;
    } else {
      const MeleeAttackState next = w->CurrentMeleeAttackState();
      // When the weapon offers no real move, only MeleeWeaponType is filled in.
      if (next != MeleeAttackState::None && next != MeleeAttackState::Idle) {
        attackState.MeleeAttackState = next;
        attackState.CanAttack = true;
        attackState.Aim = true;
      }
    }
  }
  return attackState;
}

void Human::onCollisionEnter(const vg::Collision& collision) {
  // A body that has no wake-up prefab, or is in water, ignores collisions altogether.
  if (RagdollWakeUper.empty() || !RagdollWakeUper.get() || IsInWater) return;
  if (collision.contacts.empty()) return;
  const vg::ContactPoint& contact = collision.contacts.front();
  // Only the speed along the contact normal counts, so sliding along a wall gives a value near 0.
  float knock = vg::dot(collision.relativeVelocity, contact.normal);
  if (bigDynamicLayer_ >= 0 && collision.layer() == bigDynamicLayer_ && !IsHero())
    knock *= OnBigDynamicCollisionForceCounter;
  // True when the relative velocity lies within about 78 degrees of the body's forward direction.
  if (vg::dot(transform().forward(), collision.relativeVelocity.normalized()) > 0.2f)
    knock *= OnBackCollisionRelativeForceCouter;
  // The size of the impact counts, whichever way the normal points.
  const float impact = std::fabs(knock);
  const float timeScale = vg::Time::timeScale();
  // The threshold grows in slow motion.
  if (timeScale != 0.0f && impact < OnCollisionKnockingTreshold / timeScale) return;
  // This keeps the plain threshold as a floor. With a threshold of 10, a time scale of 0.5 asks
  // for 20 above, a scale of 2 would ask for only 5, and a scale of 0 skips that test.
  if (impact < OnCollisionKnockingTreshold) return;
  // The driver is passed as the hit's owner, so the alarm and a possible kill are put down to him;
  // other collisions have no owner.
  HitEntity* driver = nullptr;
  if (collision.object)
    if (auto* vehicle = collision.object->getComponentInParent<IVehicleDriverSource>())
      driver = vehicle->GetVehicleDriver();
  OnHit(DamageType::Collision, driver, impact * OnCollisionDamageCounter, contact.point,
        contact.normal.normalized(), 0.0f);
  OnCollisionSpecific(collision);
}

void Human::OnCollisionSpecific(const vg::Collision& collision) {
  // A deadly collision has already been dealt with by OnDie, so only a survivor gets a ragdoll
  // that can wake up.
  if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
  // The car-robot ragdolls only as a final ragdoll outside its car form.
  if (IsTransformer && canWakeUp) return;
  vg::SceneObject* ragdoll = nullptr;
  ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, vg::Vec3 forceVector, bool isDrowning) {
  if (IsTransformer && canWakeUp) return;
  vg::SceneObject* ragdoll = nullptr;
  ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
  // Stays null when no ragdoll was found, and then there is nothing to push.
  if (!ragdoll) return;
  // The hips sit at either of two paths, depending on the ragdoll. The impulse goes to them alone
  // and comes on top of the velocity already given to the bones.
  vg::Transform* hips = ragdoll->transform().find("hips");
  if (!hips) hips = ragdoll->transform().find("metarig/hips");
  if (hips)
    if (auto* rb = hips->object().getComponent<vg::Rigidbody>())
      rb->addForce(forceVector, vg::ForceMode::Impulse);
}

// Does the work for the other overloads. It tries the ragdoll already out, then the chosen final
// one from the pool, then the hero's own, and then the body's pooled Ragdoll if nothing was
// chosen. When all fail, the body stays visible and initRagdoll is null. After the swap, canWakeUp
// decides between a timed clean-up and attaching a waker.
void Human::ReplaceOnRagdoll(bool canWakeUp, vg::SceneObject*& initRagdoll, bool isDrowning) {
  initRagdoll = nullptr;
  vg::SceneObject* chosen = nullptr;
  // Only a final ragdoll depends on the damage type; the die manager's pick goes before the body's
  // own Ragdoll.
  if (!canWakeUp && !IsTransformer) {
    if (auto* dieManager = IPlayerDieManager::Current())
      chosen = dieManager->GetSpecificRagdoll(LastDamageType);
    if (!chosen) chosen = Ragdoll.get();
  }

  // A ragdoll still out is used again, as when a knocked-down body dies; ragdollFromPool_ then
  // keeps its earlier value.
  vg::SceneObject* ragdoll = currentRagdoll_.get();
  if (!ragdoll && chosen) {
    if ((ragdoll = TakeFromPool(*chosen))) {
      ragdollFromPool_ = true;
      specificRagdoll = chosen;
    }
  }
  // This ragdoll does not come from the pool, so ClearCurrentRagdoll merely deactivates it.
  if (!ragdoll && IsHero())
    if (auto* source = vg::engine().findObjectOfType<IPlayerRagdollSource>(true))
      if ((ragdoll = source->PlayerRagdoll())) ragdollFromPool_ = false;
  if (!ragdoll && !chosen)
    if (vg::SceneObject* own = Ragdoll.get())
      if ((ragdoll = TakeFromPool(*own))) {
        ragdollFromPool_ = true;
        specificRagdoll = own;
      }
  if (!ragdoll) {
    vg::log::warning("No ragdoll to replace the body with", &object());
    return;
  }
  currentRagdoll_ = ragdoll;
  initRagdoll = ragdoll;

  ragdoll->transform().setPositionAndRotation(transform().position(), transform().rotation());
  // Caps the speed a huge hit can give. The field itself is lowered, so later readers of
  // LastDamage see the capped value.
  LastDamage = std::min(LastDamage, VelocityTreshold);
  ragdollVelocity_ = LastHitVector * LastDamage / VelocityReduction;

  // Kept off while the bones are placed, so they start moving from the finished pose.
  ragdoll->setActive(false);
  std::vector<vg::Rigidbody*> bones;
  vg::SceneObject* model = rootModel ? rootModel.get() : &object();
  CopyPose(model->transform(), ragdoll->transform(), LayerNumber, &bones);
  ragdoll->setActive(true);
  // Bodies get their simulation when shown; the velocity goes on after that.
  for (vg::Rigidbody* rb : bones) rb->setVelocity(ragdollVelocity_);
  ragdoll->transform().setParent(transform().parent(), true);
  // Stopped before it is hidden, so the body does not carry its old speed when it is shown again.
  if (vg::Rigidbody* rb = MainRigidbody()) rb->setVelocity(vg::Vec3::zero());
  object().setActive(false);
  if (animController_) animController_->Reset();

  if (isDrowning) {
    if (vg::Transform* hips = ragdoll->transform().find("metarig/hips")) {
      auto* drowning = ragdoll->addComponent<RagdollDrowning>();
      drowning->Init(*hips, WaterHeight());
      // Remembered so that ForgetRagdoll can remove the component; otherwise a pooled ragdoll
      // would come back still drowning.
      ragdollDrowning_ = drowning;
    }
  }

  // The hero's body is hidden by now, so the camera follows the ragdoll's hips. A final ragdoll
  // switches to the Dead mode if there is one, while a waking one keeps the mode and changes only
  // its configuration.
  if (IsHero())
    if (CameraManager* camera = CameraManager::Instance()) {
      if (vg::SceneObject* hips = GetRagdollHips()) camera->SetCameraTarget(hips);
      if (!canWakeUp) {
        if (camera->HasCameraMode(Game::Character::Modes::Type::Dead))
          camera->SetMode(Game::Character::Modes::Type::Dead, false);
      } else if (auto* mode = camera->GetCurrentCameraMode()) {
        mode->SetCameraConfigMode("Ragdoll");
      }
    }

  if (!canWakeUp) {
    // With a DestroyTime of 0 or less nothing is scheduled, and the ragdoll stays until
    // ClearCurrentRagdoll is called.
    if (DestroyTime > 0.0f) {
      ragdollClearTime_ = vg::Time::timeSinceLevelLoad() + DestroyTime;
      // The body is hidden (or back in its pool) and runs no step of its own,
      // so the pool clears a pooled ragdoll when its time is up.
      if (ragdollFromPool_ && PoolManager::Exists()) {
        PoolManager& pool = PoolManager::Instance();
        vg::Ref<Human> self = this;
        // The body may be gone when this runs, hence the reference in place of a bare this. The
        // comparison keeps the event from forgetting a newer ragdoll.
        pool.AddBeforeReturnEvent(
            ragdoll, PoolManager::PoolEvent(this, [self, ragdoll](vg::SceneObject&) {
              if (Human* h = self.get(); h && h->currentRagdoll_.get() == ragdoll)
                h->ForgetRagdoll();
            }));
        pool.ReturnToPoolWithDelay(ragdoll, DestroyTime);
      }
    }
    return;
  }

  if (RagdollWakeUper.empty()) return;
  // A reused ragdoll may still carry a waker, so a new one is attached only when none is found.
  auto* wakeUper = ragdoll->getComponentInChildren<::RagdollWakeUper>(true);
  if (!wakeUper) {
    vg::SceneObject* prefab = RagdollWakeUper.get();
    vg::Transform* hips = ragdoll->transform().find("metarig/hips");
    if (prefab && hips)
      if (vg::SceneObject* instance = TakeFromPool(*prefab)) {
        // Hung on the hips without an offset, so it moves with the falling body.
        instance->transform().setParent(hips, false);
        instance->transform().setLocalPosition(vg::Vec3::zero());
        instance->transform().setLocalRotation(vg::Quat::identity());
        wakeUper = instance->getComponent<::RagdollWakeUper>();
      }
  }
  // Run for a waker found in place too, so it gets the body's present health and defence.
  if (wakeUper) wakeUper->Init(&object(), Health.Max, Health.Current, Defence, Faction);
}

// Drops everything known about the ragdoll but neither returns nor hides it. The pool's event can
// therefore call this while a return is already under way.
void Human::ForgetRagdoll() {
  if (auto* drowning = ragdollDrowning_.get()) vg::engine().destroy(drowning);
  ragdollDrowning_.reset();
  currentRagdoll_.reset();
  specificRagdoll.reset();
  ragdollFromPool_ = false;
  ragdollClearTime_ = -1.0f;
}

void Human::ClearCurrentRagdoll() {
  vg::SceneObject* ragdoll = currentRagdoll_.get();
  // Both values are read first because ForgetRagdoll clears them. Forgetting before the return
  // also means the event set in ReplaceOnRagdoll no longer finds its ragdoll here.
  const bool pooled = ragdollFromPool_;
  ForgetRagdoll();
  if (!ragdoll) return;
  if (pooled && PoolManager::Exists())
    PoolManager::Instance().ReturnToPool(ragdoll);
  else
    ragdoll->setActive(false);
}

// The search starts at the parent, so a PoolManager on the body itself does not count.
bool Human::InsidePool() const {
  const vg::Transform* parent = transform().parent();
  return parent && parent->object().getComponentInParent<PoolManager>() != nullptr;
}

void Human::OnDie() {
  // The base method has the same check but returns without a sign, so without this one a second
  // call would drop pickups again.
  if (Dead) return;
  HitEntity::OnDie();
  // A body stored in the pool dies without pickups or a ragdoll.
  if (InsidePool()) return;
  DropPickup();
  OnDieSpecific();
}

void Human::OnDieSpecific() {
  if (!currentRagdoll_) ReplaceOnRagdoll(false, IsInWater);
  // Comes last, because the ragdoll needs the body's pose and place first.
  if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&object());
}

// Money lands one unit behind the body. In front comes a health pack if the hero's health is low,
// else bullets if this body held a ranged weapon, else nothing.
void Human::DropPickup() {
  IPickUpDrops* drops = IPickUpDrops::Current();
  if (!drops) return;
  const vg::Vec3 position = transform().position();
  const vg::Vec3 forward = transform().forward();
  drops->DropMoney(position - forward);
  const Player* hero = vg::engine().findObjectOfType<Player>();
  if (hero && hero->Health.Current <= MinPlayerHealthToHealthPack)
    drops->DropHealthPack(position + forward);
  else if (weaponController_ && weaponController_->CurrentArchetype() == WeaponArchetype::Ranged)
    drops->DropBullets(position + forward, weaponController_->CurrentAmmoType());
}

void Human::Attack() {
  if (weaponController_) weaponController_->Attack();
}

void Human::Attack(HitEntity* target) {
  if (weaponController_) weaponController_->Attack(target);
}

void Human::Attack(vg::Vec3 direction) {
  if (weaponController_) weaponController_->Attack(direction);
}

void Human::Aim(bool aim) {
  if (!weaponController_) return;
  if (aim)
    weaponController_->Aim();
  else
    weaponController_->Hold();
}

void Human::ChangeTypeOfWeapon(WeaponArchetype archetype) {
  if (weaponController_) weaponController_->ActivateWeaponByType(archetype);
}

// A body without a weapon controller counts as Melee.
WeaponArchetype Human::GetWeaponType() const {
  return weaponController_ ? weaponController_->CurrentArchetype() : WeaponArchetype::Melee;
}

// The -1 matches the "no ranged weapon" value of AttackState.
int Human::GetRangedWeaponType() const {
  return weaponController_ ? weaponController_->CurrentRangedWeaponType() : -1;
}

// Only a ranged weapon can answer false; bare hands and melee weapons need no ammunition.
bool Human::CheckWeaponAmmoExist() const {
  if (!weaponController_ || weaponController_->CurrentArchetype() != WeaponArchetype::Ranged)
    return true;
  return weaponController_->CurrentWeaponHasAmmo();
}

void Human::CheckReloadOnWakeUp() {
  if (weaponController_) weaponController_->CheckReloadOnWakeUp();
}

// Counts requests, so overlapping users do not cancel each other: two on and one off leave 1.
// Surplus off calls stop at 0.
void Human::SetRDCollInvul(bool on) {
  collInvulCount_ = on ? collInvulCount_ + 1 : std::max(0, collInvulCount_ - 1);
}

void Human::SetRDExpInvul(bool on) {
  expInvulCount_ = on ? expInvulCount_ + 1 : std::max(0, expInvulCount_ - 1);
}

// Moves both counts, so each call with true needs one with false to undo it.
void Human::SetRDFullInvul(bool on) {
  SetRDCollInvul(on);
  SetRDExpInvul(on);
}

// Caches the bone once found; a failed search is not remembered and is tried again on the next
// call.
vg::SceneObject* Human::GetHips() {
  if (!hips_) {
    const vg::SceneObject& model = rootModel ? *rootModel : object();
    if (vg::Transform* t = model.transform().find("metarig/hips")) hips_ = &t->object();
  }
  return hips_.get();
}

vg::SceneObject* Human::GetMetarig() {
  if (!metarig_) {
    const vg::SceneObject& model = rootModel ? *rootModel : object();
    if (vg::Transform* t = model.transform().find("metarig")) metarig_ = &t->object();
  }
  return metarig_.get();
}

// Searched on each call, since the ragdoll can change with every swap.
vg::SceneObject* Human::GetRagdollHips() const {
  vg::SceneObject* ragdoll = currentRagdoll_.get();
  if (!ragdoll) return nullptr;
  vg::Transform* t = ragdoll->transform().find("metarig/hips");
  return t ? &t->object() : nullptr;
}

vg::SceneObject* Human::CurrentRagdoll() const {
  return currentRagdoll_.get();
}

void Human::SetRootModel(vg::SceneObject* model) {
  rootModel = model;
  // The cached bones belong to the old model, so they are dropped and looked up under the new one
  // when next asked for.
  metarig_.reset();
  hips_.reset();
}
