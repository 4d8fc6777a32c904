/*
 * Carries a vehicle's damage from the first hit to the wreck. OnHit passes the damage to
 * HitEntity, then picks the smoke for the health left, and at the critical stage IgniteCar starts
 * a routine that keeps calling OnHit until repair or death ends it. OnDie puts a wreck and an
 * explosion in the vehicle's place, and DeInitOnExplosion empties the vehicle and gives it up.
 * Because vehicles are pooled, ResetOnReturn renews health and flags, and a counter of deaths lets
 * OnHit notice that the vehicle died within its own call.
 */
#include "vehicles/VehicleStatus.h"

#include <array>
#include <cmath>

#include "combat/IExplosion.h"
#include "controls_camera/IgnoreCollision.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "npc/IPoliceAttention.h"
#include "player/IEntityRegistry.h"
#include "player/IHitEffect.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DriverStatus.h"
#include "vehicles/VehicleController.h"

namespace Game::Vehicle {

using Game::Character::CollisionSystem::IgnoreCollision;

void VehicleStatus::Smoke::describe(vg::TypeBuilder<Smoke>& b) {
  b.field("SmokeState", &Smoke::SmokeState).field("SmokeParticle", &Smoke::SmokeParticle);
}
VG_REGISTER(VehicleStatus::Smoke, "VehicleStatus.Smoke")

void VehicleStatus::describe(vg::TypeBuilder<VehicleStatus>& b) {
  b.inherit<HitEntity>();
  b.field("IsArmored", &VehicleStatus::IsArmored)
      .field("AdditionalColliders", &VehicleStatus::AdditionalColliders)
      .field("DestroyReplace", &VehicleStatus::DestroyReplace)
      .field("DestroyOffset", &VehicleStatus::DestroyOffset)
      .field("SmokePoint", &VehicleStatus::SmokePoint)
      .field("CarSmokes", &VehicleStatus::CarSmokes)
      .field("Explosion", &VehicleStatus::Explosion)
      .field("ReplacementDestroyTime", &VehicleStatus::ReplacementDestroyTime);
}
VG_REGISTER(VehicleStatus, "VehicleStatus")

namespace {

using SmokeState = VehicleStatus::SmokeState;

struct SmokeRate {
  float fraction;
  SmokeState state;
};
// Health fraction above which each stage shows, best first.
constexpr std::array<SmokeRate, 4> SmokeRates{{{0.75f, SmokeState::None},
                                               {0.5f, SmokeState::Low},
                                               {0.25f, SmokeState::Medium},
                                               {0.0f, SmokeState::Critical}}};

// The hero, or his seat when his car rams another.
bool isHero(const HitEntity* who) {
  if (dynamic_cast<const Player*>(who)) return true;
  auto* seat = dynamic_cast<const Game::Enemy::DriverStatus*>(who);
  return seat && seat->IsPlayer;
}

// Accepts null. An object the pool does not take back is destroyed, so it does not stay in the
// scene.
void returnOrDestroy(vg::SceneObject* o) {
  if (!o) return;
  if (PoolManager::Exists() && PoolManager::Instance().ReturnToPool(o)) return;
  vg::engine().destroy(o);
}

}  // namespace

// ---- creation and the pool ----------------------------------------------------

void VehicleStatus::awake() {
  HitEntity::awake();
  // Follows the base awake so that this choice has the last word.
  HitEffect = HitEffectType::Sparks;
  if (!MainCollider) MainCollider = object().getComponent<vg::Collider>();
}

void VehicleStatus::start() {
  // False leaves the smoke untouched; only a start with health set up works it out anew.
  Initialization(false);
}

void VehicleStatus::onEnable() {
  // Also fills rootObject, which the registration below needs.
  if (!FindVehicle()) return;
  if (!PoolManager::Exists()) return;
  // The callback tests a Ref instead of using a bare this, in case the component is gone when the
  // pool calls it.
  vg::Ref<VehicleStatus> self(this);
  PoolManager::Instance().AddBeforeReturnEvent(rootObject.get(),
                                               {this, [self](vg::SceneObject&) {
                                                  if (VehicleStatus* s = self.get())
                                                    s->ResetOnReturn();
                                                }});
}

bool VehicleStatus::FindVehicle() {
  // The parents are searched once, even if nothing is found, so moving the object under a vehicle
  // later goes unnoticed. The error is logged once too.
  if (!vehicleLooked) {
    vehicleLooked = true;
    if (auto* v = object().getComponentInParent<DrivableVehicle>()) {
      rootDrivableVehicle = v;
      rootObject = &v->object();
    }
  }
  if (rootDrivableVehicle) return true;
  if (!outsideReported) {
    outsideReported = true;
    vg::log::error(
        object().name() +
            ": VehicleStatus is not under a DrivableVehicle; it is hurt like a plain target",
        &object());
  }
  return false;
}

void VehicleStatus::ResetOnReturn() {
  // Ends a running fire, which would otherwise go on hurting the renewed vehicle.
  stopAllRoutines();
  Dead = false;
  burned = false;
  Health.Setup();
  if (auto* registry = IEntityRegistry::Current()) registry->Register(*this);
  // Follows Health.Setup, as the stage is worked out from the current health.
  UpdateSmokeState();
}

void VehicleStatus::Initialization(bool setUpHealth) {
  HitEntity::Initialization(setUpHealth);
  Dead = false;
  if (!MainCollider) MainCollider = object().getComponent<vg::Collider>();
  if (setUpHealth) UpdateSmokeState();
}

// ---- smoke ------------------------------------------------------------------------

float VehicleStatus::HealthProcent() const {
  // Avoids dividing by zero; a status without a maximum counts as empty.
  if (Health.Max <= 0.0f) return 0.0f;
  // Rounds to tenths, so smoke changes in steps: 74 of 100 gives 0.7 and 76 gives 0.8.
  return std::nearbyint(Health.Current / Health.Max * 10.0f) / 10.0f;
}

VehicleStatus::SmokeState VehicleStatus::CalculateSmokeState(float fraction, SmokeState current) {
  // The first bound strictly below the fraction wins: 0.8 gives None, 0.7 Low, 0.5 Medium and 0.2
  // Critical. At 0 no bound is below, so the current stage stays.
  for (const SmokeRate& r : SmokeRates)
    if (r.fraction < fraction) return r.state;
  return current;
}

void VehicleStatus::UpdateSmokeState() {
  vg::SceneObject* point = SmokePoint.get();
  // Without a place for smoke the stage is still tracked, because OnHit decides by it when to
  // ignite the car.
  if (!point) {
    currentSmokeState = CalculateSmokeState(HealthProcent(), currentSmokeState);
    return;
  }
  const SmokeState next = CalculateSmokeState(HealthProcent(), currentSmokeState);
  // An unchanged stage keeps its running smoke; if its smoke object is missing, the code goes on
  // and tries to make it again.
  if (next == currentSmokeState && (currentSmoke || next == SmokeState::None)) return;
  currentSmokeState = next;
  // These are plain pointers into the smoke object, so they are stopped and dropped before it is
  // returned or destroyed.
  for (vg::ParticleSystem* p : currentSmokeParticles) p->stop();
  currentSmokeParticles.clear();
  returnOrDestroy(currentSmoke.get());
  currentSmoke.reset();
  if (!PoolManager::Exists()) return;
  for (const Smoke& s : CarSmokes) {
    // The first entry for the stage decides, even when its prefab is missing. A stage without an
    // entry shows no smoke.
    if (s.SmokeState != next) continue;
    vg::SceneObject* prefab = s.SmokeParticle.get();
    if (!prefab) break;
    vg::SceneObject* smoke = PoolManager::Instance().GetFromPool(*prefab);
    if (!smoke) break;
    smoke->transform().setParent(&point->transform(), false);
    smoke->transform().setLocalPosition(vg::Vec3::zero());
    smoke->transform().setLocalRotation(vg::Quat::identity());
    currentSmoke = smoke;
    currentSmokeParticles = smoke->getComponentsInChildren<vg::ParticleSystem>();
    for (vg::ParticleSystem* p : currentSmokeParticles) p->play();
    break;
  }
}

// ---- hits -------------------------------------------------------------------------

void VehicleStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
                          vg::Vec3 hitVector, float defenceReduction) {
  DrivableVehicle* vehicle = rootDrivableVehicle.get();
  // Outside a vehicle only the base damage applies, with no smoke, fire or police.
  if (!vehicle) {
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    return;
  }
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // Worked out before the damage, since a deadly hit empties the vehicle.
  const bool heroInside =
      interactions && interactions->IsInVehicle() &&
      interactions->LastDrivableVehicle() == static_cast<IDrivableVehicle*>(vehicle);
  // Dead cannot answer this afterwards: the explosion may send the vehicle to its pool, where
  // ResetOnReturn sets Dead back to false. The counter is not reset.
  const uint32_t deathsBefore = deaths;
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
  // A hit that blew the car up left a vehicle back in its pool.
  if (deaths != deathsBefore) return;
  if (heroInside) {
    // With a transformer hero inside, the hit costs health but brings no smoke or fire.
    if (Player* hero = interactions->Player(); hero && hero->IsTransformer) return;
  }
  UpdateSmokeState();
  if (currentSmokeState == SmokeState::Critical) IgniteCar();
  // Hits on the car the hero sits in do not count against him.
  if (!heroInside && isHero(owner)) WorsenRelations();
}

void VehicleStatus::WorsenRelations() {
  DrivableVehicle* vehicle = rootDrivableVehicle.get();
  // An empty vehicle has nobody to anger, so the police hear nothing.
  HitEntity* driver = vehicle ? vehicle->CurrentDriver.get() : nullptr;
  if (!driver) return;
  // The hero's own seat: nobody is angered by what happens to his car.
  if (auto* seat = dynamic_cast<Game::Enemy::DriverStatus*>(driver); seat && seat->IsPlayer) return;
  if (auto* police = IPoliceAttention::Current()) police->PlayerAttackHuman(*driver);
}

void VehicleStatus::SpecifficEffect(vg::Vec3 hitPos) {
  if (auto* effect = IHitEffect::Current(HitEffectType::Sparks)) effect->Play(hitPos);
}

HitEntity* VehicleStatus::GetVehicleDriver() {
  DrivableVehicle* vehicle = rootDrivableVehicle.get();
  return vehicle ? vehicle->CurrentDriver.get() : nullptr;
}

// ---- fire and repair ---------------------------------------------------------------

void VehicleStatus::IgniteCar() {
  // Burning calls OnHit, which calls this again at the critical stage; the burned flag keeps a
  // second fire from starting.
  if (!object().activeInHierarchy() || burned) return;
  burned = true;
  if (DrivableVehicle* vehicle = rootDrivableVehicle.get())
    if (auto* controller = vehicle->object().getComponentInChildren<VehicleController>())
      controller->DisableEngine();
  startRoutine(Burning());
}

vg::Routine VehicleStatus::Burning() {
  while (burned && !Dead) {
    // Fire goes through the normal hit path, so it can worsen the smoke and blow the car up. With
    // no owner it is not blamed on the hero.
    OnHit(DamageType::Instant, nullptr, FireDamage, transform().position(), transform().up(), 0.0f);
    // The hit may have killed the car, or its return to the pool may have cleared burned; both end
    // the fire without another wait.
    if (!burned || Dead) break;
    co_await vg::wait::seconds(FirePeriod);
  }
}

void VehicleStatus::Repair(float amount) {
  Health.Change(amount);
  UpdateSmokeState();
  // A repair of whatever amount puts the fire out. If health is still critical, the next hit
  // lights it again.
  if (!burned) return;
  if (DrivableVehicle* vehicle = rootDrivableVehicle.get())
    if (auto* controller = vehicle->object().getComponentInChildren<VehicleController>())
      controller->EnableEngine();
  stopAllRoutines();
  burned = false;
}

// ---- the camera ---------------------------------------------------------------------

void VehicleStatus::SetCameraIgnoreCollision(bool ignore) {
  if (ignore)
    SetCameraIgnoreCollision();
  else
    RemoveCameraIgnoreCollision();
}

void VehicleStatus::SetCameraIgnoreCollision() {
  auto mark = [this](vg::SceneObject& o) {
    // An object that already carries a marker is not recorded, so removal takes off only the
    // markers added here.
    if (o.getComponent<IgnoreCollision>()) return;
    cameraIgnores.emplace_back(o.addComponent<IgnoreCollision>());
  };
  mark(object());
  for (const auto& c : AdditionalColliders)
    if (vg::Collider* collider = c.get()) mark(collider->object());
  // Sees to it that a vehicle returned while the markers are on does not keep them for its next
  // use.
  if (!rootObject || !PoolManager::Exists()) return;
  vg::Ref<VehicleStatus> self(this);
  PoolManager::Instance().AddBeforeReturnEvent(rootObject.get(),
                                               {this, [self](vg::SceneObject&) {
                                                  if (VehicleStatus* s = self.get())
                                                    s->RemoveCameraIgnoreCollision();
                                                }});
}

void VehicleStatus::RemoveCameraIgnoreCollision() {
  for (auto& c : cameraIgnores)
    if (vg::Component* marker = c.get()) vg::engine().destroy(marker);
  cameraIgnores.clear();
}

// ---- death ---------------------------------------------------------------------------

void VehicleStatus::OnDie() {
  if (Dead) return;
  OnDieAction(false);
}

void VehicleStatus::OnDieAction(bool nothing) {
  if (nothing) return;
  // Counted before the steps that can return the vehicle, so OnHit sees the change.
  ++deaths;
  DrivableVehicle* vehicle = rootDrivableVehicle.get();
  HitEntity* killer = LastHitOwner.get();
  if (vehicle)
    if (HitEntity* driver = vehicle->CurrentDriver.get()) {
      // The driver's death is credited to whoever destroyed the car.
      driver->LastHitOwner = killer;
      // The hero's own seat: his car's end is no crime.
      auto* seat = dynamic_cast<Game::Enemy::DriverStatus*>(driver);
      const bool heroSeat = seat && seat->IsPlayer;
      if (!heroSeat && isHero(killer))
        if (auto* police = IPoliceAttention::Current()) police->CommitedACrime();
      driver->Die(killer);
    }
  // Stops the fire before the base class handles the death.
  stopAllRoutines();
  HitEntity::OnDie();
  if (!vehicle) return;

  vg::SceneObject* wreckPrefab = DestroyReplace.get();
  vg::Templates& templates = vg::engine().templates();
  vg::SceneObject* explosionPrefab =
      templates.exists(Explosion) ? templates.get(Explosion) : nullptr;
  // Checked before anything is spawned: with one piece missing, neither wreck nor explosion
  // appears and the vehicle stays where it is.
  if (!wreckPrefab || !explosionPrefab || !PoolManager::Exists()) {
    vg::log::warning(object().name() + ": no wreck (\"" + DestroyReplace.name +
                         "\") or explosion (\"" + Explosion +
                         "\") template; the vehicle dies in place",
                     &object());
    return;
  }
  PoolManager& pool = PoolManager::Instance();
  const vg::Transform& body = vehicle->transform();
  vg::SceneObject* wreck =
      pool.GetFromPool(*wreckPrefab, body.position() + DestroyOffset, body.rotation());
  destroyedObject = wreck;
  if (wreck) {
    if (auto* rb = wreck->getComponent<vg::Rigidbody>()) {
      // Throws the wreck upwards, pushes it along the last hit in proportion to its damage, and
      // spins it at random about each axis.
      rb->addForce(vg::Vec3::up() * DeadVelocity);
      rb->addForce(LastHitVector * LastDamage);
      rb->addTorque({vg::Random::range(-DeadVelocity, DeadVelocity),
                     vg::Random::range(-DeadVelocity, DeadVelocity),
                     vg::Random::range(-DeadVelocity, DeadVelocity)});
    }
    if (auto* destroyed = wreck->getComponent<DestroyedCar>()) {
      destroyed->Init();
      destroyed->DeInitWithDelay(ReplacementDestroyTime);
    } else {
      pool.ReturnToPoolWithDelay(wreck, ReplacementDestroyTime);
    }
  }
  if (vg::SceneObject* blast =
          pool.GetFromPool(*explosionPrefab, body.position(), vg::Quat::identity())) {
    if (auto* explosion = blast->getComponent<IExplosion>()) {
      // The first entry is null when the pool gave no wreck.
      const std::array<vg::SceneObject*, 2> ignored{wreck, &object()};
      explosion->Init(killer, ignored);
    } else {
      vg::log::warning(Explosion + ": explosion template without an explosion", &object());
      pool.ReturnToPool(blast);
    }
  }
  // Left to the end because the steps above still read the vehicle's position and this object.
  DeInitOnExplosion();
}

void VehicleStatus::DeInitOnExplosion() {
  DrivableVehicle* vehicle = rootDrivableVehicle.get();
  if (!vehicle) return;
  vg::SceneObject& root = vehicle->object();
  vehicle->GetOut();
  vehicle->DeInit();
  // The model part goes back by itself before the vehicle does, so it does not stay attached to
  // it.
  if (PoolManager::Exists())
    if (auto* part = root.getComponentInChildren<CarSpecific>(true))
      PoolManager::Instance().ReturnToPool(&part->object());
  for (vg::ParticleSystem* p : currentSmokeParticles) p->stop();
  currentSmokeParticles.clear();
  returnOrDestroy(currentSmoke.get());
  currentSmoke.reset();
  // Set directly, since UpdateSmokeState would work the stage out from the dead car's health.
  currentSmokeState = SmokeState::None;
  if (Player* hero = root.getComponentInChildren<Player>(true)) {
    const vg::Vec3 right = vehicle->transform().right();
    // Detached with his world position kept, before DestroyVehicle, so that he does not leave the
    // scene along with the car.
    hero->transform().setParent(nullptr, true);
    // Moves him to the vehicle's left, out of its middle; the ragdoll is pushed the same way
    // below.
    hero->transform().setPosition(hero->transform().position() - right);
    hero->Die();
    if (!hero->IsTransformer)
      if (vg::SceneObject* ragdoll = hero->CurrentRagdoll())
        for (vg::Rigidbody* rb : ragdoll->getComponentsInChildren<vg::Rigidbody>())
          rb->addForce(-right * CorpseVelocityPower);
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
      interactions->ResetGetInOutButtons();
  }
  // Must stay last, as the steps above still use the vehicle and its children.
  vehicle->DestroyVehicle();
}

}  // namespace Game::Vehicle
