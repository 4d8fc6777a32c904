/*
 * Runs one drive from entry to exit. Init attaches the pooled model part, remembers the vehicle,
 * its body and the player, and switches controls, camera and engine sound; fixedUpdate then ticks
 * the player's health and stamina and watches the water; DeInit releases it all through
 * FinishDeInit. Engine stops are kept as one bit per reason, so water and another owner can each
 * stop the engine without undoing the other.
 */
#include "vehicles/VehicleController.h"

#include "controls_camera/CameraManager.h"
#include "controls_camera/Controls.h"
#include "core/PoolManager.h"
#include "economy/StatsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "player/IDangerIndicator.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "player/WaterSensor.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSpecific.h"

namespace Game::Vehicle {

void VehicleController::describe(vg::TypeBuilder<VehicleController>& b) {
  b.field("CameraModeType", &VehicleController::CameraModeType)
      .field("ConfigName", &VehicleController::ConfigName)
      .field("VehicleType", &VehicleController::VehicleType)
      .field("EngineAudioSource", &VehicleController::EngineAudioSource)
      .field("BrakeAudioSource", &VehicleController::BrakeAudioSource);
}
VG_REGISTER(VehicleController, "VehicleController")

void VehicleController::Init(DrivableVehicle& vehicle) {
  // An empty reference is not resolved, and the drive goes on without a model part.
  if (vg::SceneObject* partTemplate = vehicle.VehicleSpecificPrefab.empty() ? nullptr
                                                                              : vehicle.VehicleSpecificPrefab.get();
      partTemplate && PoolManager::Exists()) {
    if (vg::SceneObject* part = PoolManager::Instance().GetFromPool(*partTemplate)) {
      part->transform().setParent(&transform(), false);
      part->transform().setLocalPosition(vg::Vec3::zero());
      part->transform().setLocalRotation(vg::Quat::identity());
      vehicleSpecific = part->getComponent<VehicleSpecific>();
      // The part takes the colour of the car that took it.
      if (auto* car = dynamic_cast<CarSpecific*>(vehicleSpecific.get())) car->PaintFor(vehicle);
    }
  }
  MainRigidbody = vehicle.MainRigidbody();
  // Read before ApplyCenterOfMass below puts the vehicle's own point in place.
  if (vg::Rigidbody* body = MainRigidbody.get()) primordialCenterOfMass = body->centerOfMass();
  drivableVehicle = &vehicle;
  Game::GlobalComponent::Controls::SetControlsByVehicle(GetVehicleType());
  SetCameraFollowTarget(vehicle);
  if (PlayerManager* pm = PlayerManager::Instance()) player = pm->Player();
  vehicle.ApplyCenterOfMass(vehicle.VehiclePoints.CenterOfMass.get());
  if (vg::AudioSource* engine = EngineAudioSource.get()) {
    const auto& set = vehicle.SoundsPrefab.EngineSounds;
    auto* part = dynamic_cast<CarSpecific*>(vehicle.SpecificTemplate());
    // The vehicle's sound set only decides whether there is a sound; the clip itself is the first
    // one named by its template part.
    if (!set.empty() && !set.front().empty() && part && !part->EngineSounds.empty() &&
        !part->EngineSounds.front().empty()) {
      engine->setClip(vg::AudioClip::load(part->EngineSounds.front()));
      engine->play();
    }
  }
  IsInitialized = true;
}

void VehicleController::DeInit(std::function<void()> callbackAfterDeInit) {
  FinishDeInit(vehicleSpecific, callbackAfterDeInit);
}

// The part comes as a copy, so clearing the member does not lose it. The member is cleared only
// while it still holds that same part; another one attached meanwhile stays.
void VehicleController::FinishDeInit(vg::Ref<VehicleSpecific> part, const std::function<void()>& callback) {
  IsInitialized = false;
  if (vg::AudioSource* engine = EngineAudioSource.get()) {
    engine->stop();
    engine->setClip(nullptr);
  }
  MainRigidbody.reset();
  drivableVehicle.reset();
  if (VehicleSpecific* p = part.get()) {
    if (vehicleSpecific.get() == p) vehicleSpecific.reset();
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(p);
  }
  // Hides the warning only if this controller showed it, so one raised by something else is left
  // alone.
  if (warningShown) {
    warningShown = false;
    if (auto* danger = IDangerIndicator::Current()) danger->Hide();
  }
  // Runs last, when the vehicle is forgotten and the part is back, so the callback may start the
  // next step.
  if (callback) callback();
}

void VehicleController::SetCameraFollowTarget(DrivableVehicle& vehicle) {
  auto* cm = Game::Character::CameraManager::Instance();
  if (!cm) return;
  cm->SetCameraTarget(&vehicle.object());
  if (auto* mode = cm->SetMode(CameraModeType, true)) mode->SetCameraConfigMode(ConfigName);
}

void VehicleController::setEngineStop(uint32_t reason, bool stop) {
  if (stop)
    engineStops |= reason;
  else
    engineStops &= ~reason;
  // Owner is bit 1 and water bit 2: a burning car in deep water has 3, leaving the water makes it
  // 1 and the engine stays off. Only 0 turns it on.
  engineEnabled = engineStops == 0;
}

void VehicleController::EnableEngine() {
  setEngineStop(StoppedByOwner, false);
}

void VehicleController::DisableEngine() {
  setEngineStop(StoppedByOwner, true);
}

void VehicleController::Drowning() {
  setEngineStop(StoppedByWater, true);
}

void VehicleController::fixedUpdate() {
  if (::Player* p = player.get()) {
    p->Health.DoFixedUpdate();
    if (StatsManager* stats = p->Stats()) stats->stamina.DoFixedUpdate();
  }
  DrivableVehicle* v = drivableVehicle.get();
  if (!v) return;
  WaterSensor* sensor = v->WaterSensor.get();
  // Touching water is not enough; the vehicle must also be marked as deep in it.
  if (sensor && sensor->InWater() && v->DeepInWater) {
    Drowning();
    // The flag keeps the warning from being shown again on each physics step.
    if (player && !warningShown) {
      warningShown = true;
      if (auto* danger = IDangerIndicator::Current()) danger->Show(DrowningText);
    }
  } else {
    // Only what the water stopped starts again.
    if (engineStops & StoppedByWater) setEngineStop(StoppedByWater, false);
    if (warningShown) {
      warningShown = false;
      if (auto* danger = IDangerIndicator::Current()) danger->Hide();
    }
  }
}

}  // namespace Game::Vehicle
