/*
 * Puts a pooled marker into the world and waits for a matching vehicle to reach it. TaskStart
 * steps back unless the hero is driving; PlacePoint then ties the marker to this task and makes it
 * the Target. An arrival is checked for task and vehicle before the quest moves on, and both the
 * arrival and Finished give the marker back through ReturnPoint.
 */
#include "quests/DriveToPointTask.h"

#include <exception>

#include "core/PoolManager.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "player/PlayerInteractionsManager.h"
#include "quests/GameEventManager.h"
#include "quests/QwestVehiclePoint.h"
#include "vehicles/DrivableVehicle.h"

bool DriveToPointTask::HeroDrives() {
  PlayerInteractionsManager* entry = PlayerInteractionsManager::Instance();
  return entry && entry->IsDrivingAVehicle();
}

// Model and type must both agree. A named model is compared through the enum's name as text, so a
// value without a name matches no vehicle.
bool DriveToPointTask::Matches(Vehicle& vehicle) const {
  if (SpecificVehicleName != Game::Vehicle::VehicleList::None) {
    auto name = vg::enumName(SpecificVehicleName);
    if (!name || vehicle.VehicleName() != *name) return false;
  }
  return VehicleType == Game::Vehicle::VehicleType::Any || vehicle.GetVehicleType() == VehicleType;
}

void DriveToPointTask::TaskStart() {
  if (!HeroDrives()) {
    Back();
    return;
  }
  BaseTask::TaskStart();
  PlacePoint();
}

void DriveToPointTask::PlacePoint() {
  GameEventManager* hub = GameEventManager::Find();
  vg::SceneObject* prefab = hub ? hub->QwestVehiclePointPrefab.get() : nullptr;
  if (!prefab || !PoolManager::Exists()) {
    vg::log::error(std::string(KindName()) + " \"" + TaskText +
                   "\": no QwestVehiclePointPrefab or pool");
    return;
  }
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* o = nullptr;
  try {
    o = pool.GetFromPool(*prefab);
  } catch (const std::exception& e) {
    vg::log::error(std::string(KindName()) + ": " + e.what());
    return;
  }
  QwestVehiclePoint* p = o ? o->getComponent<QwestVehiclePoint>() : nullptr;
  // An object without the component cannot act as a marker, so it goes straight back instead of
  // staying taken.
  if (!p) {
    if (o) pool.ReturnToPool(o);
    return;
  }
  // The cleanup hangs on the return itself, as the marker can go back by another way than
  // ReturnPoint. Comparing with p keeps the return of an older marker from clearing a newer one.
  pool.AddBeforeReturnEvent(o, {this, [this, p](vg::SceneObject&) {
                                  if (point.get() == p) {
                                    point.reset();
                                    Target.reset();
                                  }
                                  p->Task = nullptr;
                                }});
  p->SetRadius(PointRadius);
  p->Task = this;
  o->transform().setParent(&hub->transform(), false);
  o->transform().setPosition(PointPosition);
  point = p;
  Target = o;
}

void DriveToPointTask::ReturnPoint() {
  if (QwestVehiclePoint* p = point.get()) {
    // Cleared before the return, so a later call, such as the one in Finished after an arrival,
    // finds nothing to give back.
    point.reset();
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&p->object());
  }
}

void DriveToPointTask::PointReachedByVehicleEvent(vg::Vec3, BaseTask* task, Vehicle* vehicle) {
  if (task != this || !vehicle || !Matches(*vehicle)) return;
  ReturnPoint();
  Next();
}

void DriveToPointTask::Finished() {
  ReturnPoint();
  BaseTask::Finished();
}
