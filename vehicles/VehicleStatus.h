#pragma once
// The damageable part of a vehicle, on a child of its body (the body's
// colliders sit on it or under it). Damage shows as smoke in three stages; at
// the last one the car catches fire and burns down by itself. Hurting a driven
// car is an attack on its driver; on death the driver dies, the car explodes
// and leaves a burning wreck for a few seconds, and goes back to its pool.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "player/HitEntity.h"
#include "player/IVehicleDriverSource.h"
#include "vehicles/IVehicleStatus.h"

namespace vg {
class ParticleSystem;
class SceneObject;
}  // namespace vg

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleStatus : public HitEntity, public IVehicleStatus, public IVehicleDriverSource {
  VG_TYPE(VehicleStatus)
 public:
  enum class SmokeState : int32_t { None = 0, Low = 1, Medium = 2, Critical = 3 };

  struct Smoke {
    VG_TYPE(Smoke)
   public:
    VehicleStatus::SmokeState SmokeState = VehicleStatus::SmokeState::None;
    vg::TemplateRef SmokeParticle;
  };

  // Designer fields.
  bool IsArmored = false;  // the driver cannot be shot through the windows
  std::vector<vg::Ref<vg::Collider>>
      AdditionalColliders;         // also ignored by the camera while driving
  vg::TemplateRef DestroyReplace;  // the wreck
  vg::Vec3 DestroyOffset = vg::Vec3::zero();
  vg::Ref<vg::SceneObject> SmokePoint;
  std::vector<Smoke> CarSmokes;
  // The explosion template, by name: taken from the pool at the death, so a
  // build without it still loads the car (which then dies in place).
  std::string Explosion;
  float ReplacementDestroyTime = 5.0f;  // seconds the wreck stays

  static constexpr float DeadVelocity = 250000.0f;
  static constexpr float CorpseVelocityPower = 10.0f;
  static constexpr float FireDamage = 10.0f;  // per FirePeriod
  static constexpr float FirePeriod = 1.0f;

  void awake() override;
  void start() override;
  void onEnable() override;

  // ---- the damage core ----
  void Initialization(bool setUpHealth = true) override;
  void OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
             vg::Vec3 hitVector, float defenceReduction) override;
  void SpecifficEffect(vg::Vec3 hitPos) override;
  void OnDie() override;

  // ---- the vehicle's side (IVehicleStatus) ----
  void InitializeStatus(bool setUpHealth) override { Initialization(setUpHealth); }
  void HitVehicle(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
                  vg::Vec3 hitVector, float defenceReduction) override {
    OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
  }
  void SetCameraIgnoreCollision(bool ignore) override;
  void SetFaction(Game::Factions::Faction faction) override { Faction = faction; }
  bool IsArmoredVehicle() const override { return IsArmored; }
  vg::Collider* InertiaCollider() override { return MainCollider.get(); }

  // ---- who drives (IVehicleDriverSource) ----
  HitEntity* GetVehicleDriver() override;

  // ---- operations ----
  // Health over its maximum, to one decimal (ties to the even digit).
  float HealthProcent() const;
  static SmokeState CalculateSmokeState(float fraction, SmokeState current);
  void UpdateSmokeState();
  void IgniteCar();
  void Repair(float amount);
  void SetCameraIgnoreCollision();
  void RemoveCameraIgnoreCollision();
  void OnDieAction(bool nothing);

  SmokeState CurrentSmokeState() const { return currentSmokeState; }
  bool Burned() const { return burned; }
  DrivableVehicle* RootVehicle() const { return rootDrivableVehicle.get(); }
  vg::SceneObject* CurrentSmoke() const { return currentSmoke.get(); }
  // The wreck of the last death (until it is taken again by another car).
  vg::SceneObject* DestroyedObject() const { return destroyedObject.get(); }

 private:
  bool FindVehicle();
  void ResetOnReturn();
  void WorsenRelations();
  void DeInitOnExplosion();
  vg::Routine Burning();

  vg::Ref<DrivableVehicle> rootDrivableVehicle;
  vg::Ref<vg::SceneObject> rootObject;
  SmokeState currentSmokeState = SmokeState::None;
  vg::Ref<vg::SceneObject> destroyedObject;
  vg::Ref<vg::SceneObject> currentSmoke;
  std::vector<vg::ParticleSystem*> currentSmokeParticles;
  bool burned = false;
  bool vehicleLooked = false;
  bool outsideReported = false;
  uint32_t deaths = 0;  // told a hit that killed from one that did not
  std::vector<vg::Ref<vg::Component>> cameraIgnores;
};

}  // namespace Game::Vehicle

VG_ENUM(Game::Vehicle::VehicleStatus::SmokeState,
        {"None", Game::Vehicle::VehicleStatus::SmokeState::None},
        {"Low", Game::Vehicle::VehicleStatus::SmokeState::Low},
        {"Medium", Game::Vehicle::VehicleStatus::SmokeState::Medium},
        {"Critical", Game::Vehicle::VehicleStatus::SmokeState::Critical})
