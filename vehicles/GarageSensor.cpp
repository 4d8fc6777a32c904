/*
 * Tracks the vehicle sources inside the trigger in a list and any other collider there in a flag,
 * and hands a requested vehicle to the respawner once both allow it. A request that cannot be met
 * at once stays in newVehicle, and the slow update, driven from fixedUpdate, retries it. The list
 * follows enter and exit events, while the flag has to be renewed by stay events after each slow
 * update.
 */
#include "vehicles/GarageSensor.h"

#include <algorithm>

#include "core/ControlableObjectRespawner.h"
#include "core/PoolManager.h"
#include "core/SlowUpdateProc.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSource.h"

namespace Game::Vehicle {

void GarageSensor::describe(vg::TypeBuilder<GarageSensor>& b) {
  b.field("GarageRespawner", &GarageSensor::GarageRespawner);
}
VG_REGISTER(GarageSensor, "GarageSensor")

GarageSensor::GarageSensor() = default;
GarageSensor::~GarageSensor() = default;

void GarageSensor::awake() {
  instance = this;
  IGarageSpawnPlace::Register(this);
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
}

void GarageSensor::onDestroy() {
  IGarageSpawnPlace::Unregister(this);
  // A sensor that is no longer the current instance must not clear the reference to the one that
  // replaced it.
  if (instance.get() == this) instance.reset();
}

void GarageSensor::onEnable() {
  // newVehicle is emptied only by a successful spawn, so a request that was pending at disable, or
  // made while disabled, is taken up again here.
  if (!newVehicle.empty()) SpawnNewVehicle(newVehicle);
}

void GarageSensor::onDisable() {
  spawnRequest = false;
}

void GarageSensor::fixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void GarageSensor::SlowUpdate() {
  // The retry has to run before the flag is reset, because it relies on what the stay events
  // reported since the previous pass.
  if (spawnRequest) SpawnNewVehicle(newVehicle);
  // Whoever still stands inside sets it again on the next stay.
  garageOccupied = false;
}

void GarageSensor::onTriggerEnter(vg::Collider& other) {
  VehicleSource* source = other.object().getComponent<VehicleSource>();
  if (!source) return;
  auto same = [source](const vg::Ref<VehicleSource>& e) { return e.get() == source; };
  if (std::none_of(enteredVehicles.begin(), enteredVehicles.end(), same))
    enteredVehicles.emplace_back(source);
}

void GarageSensor::onTriggerStay(vg::Collider& other) {
  if (!other.object().getComponent<VehicleSource>()) garageOccupied = true;
}

void GarageSensor::onTriggerExit(vg::Collider& other) {
  VehicleSource* source = other.object().getComponent<VehicleSource>();
  if (!source) return;
  // Dead references are dropped along with the leaving source.
  std::erase_if(enteredVehicles,
                [source](const vg::Ref<VehicleSource>& e) { return !e || e.get() == source; });
}

bool GarageSensor::HeroInside(const vg::SceneObject* vehicle) const {
  if (!vehicle) return false;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!interactions || !interactions->IsInVehicle()) return false;
  IDrivableVehicle* driven = interactions->LastDrivableVehicle();
  return driven && driven->VehicleObject() == vehicle;
}

// This is more than a query: it returns the vehicles left inside to the pool, so call it only when
// a spawn is really wanted.
bool GarageSensor::CheckSpawnAvaible() {
  ControlableObjectRespawner* respawner = GarageRespawner.get();
  vg::SceneObject* current = respawner ? respawner->GetControlledObject() : nullptr;
  // An inactive controlled object counts as no current vehicle, so it cannot block the spawn.
  if (current && !current->activeInHierarchy()) current = nullptr;
  if (HeroInside(current)) return false;
  if (current) {
    const bool inside =
        std::any_of(enteredVehicles.begin(), enteredVehicles.end(), [current](const auto& e) {
          VehicleSource* s = e.get();
          DrivableVehicle* v = s ? s->RootVehicle() : nullptr;
          return v && &v->object() == current;
        });
    // The respawner's present vehicle is active somewhere outside the garage, and that refuses a
    // new one.
    if (!inside) return false;
  }
  if (garageOccupied) return false;
  // Entries to drop are gathered first, since erasing from enteredVehicles inside the loop would
  // invalidate its iterators.
  toRemove.clear();
  for (const auto& e : enteredVehicles) {
    VehicleSource* s = e.get();
    DrivableVehicle* v = s ? s->RootVehicle() : nullptr;
    if (!v) {
      toRemove.push_back(e);
      continue;
    }
    // The hero's own car stays listed, so the final empty test fails and the spawn waits.
    if (HeroInside(&v->object())) continue;
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&v->object());
    toRemove.push_back(e);
  }
  std::erase_if(enteredVehicles, [this](const vg::Ref<VehicleSource>& e) {
    return std::any_of(toRemove.begin(), toRemove.end(),
                       [&e](const auto& r) { return r.get() == e.get(); });
  });
  toRemove.clear();
  return enteredVehicles.empty();
}

void GarageSensor::SpawnNewVehicle(const vg::TemplateRef& vehicle) {
  // On a retry the parameter refers to newVehicle itself, so it must not be read after the reset
  // that follows a spawn.
  newVehicle = vehicle;
  ControlableObjectRespawner* respawner = GarageRespawner.get();
  if (!respawner) return;
  if (CheckSpawnAvaible()) {
    // The last argument is true when no request was pending and false on a retry, so spawnRequest
    // must be read before it is cleared.
    respawner->SetNewObject(newVehicle, RespawnedObjectType::None, !spawnRequest);
    newVehicle = vg::TemplateRef();
    spawnRequest = false;
    return;
  }
  respawner->ObjectPrefab = newVehicle;
  // A disabled sensor sets no retry flag; onEnable picks up the kept template instead.
  if (isActiveAndEnabled()) spawnRequest = true;
}

}  // namespace Game::Vehicle
