/*
 * Runs the quest step in which a vehicle is driven to a point and left there. It starts only with
 * the hero driving, otherwise the quest goes back a task, and arrival merely opens a dialog.
 * Getting out decides the outcome through LeftAtPoint: on to the next task, or back. Unless the
 * hero is a transformer, a routine then removes the vehicle.
 */
#include "quests/LeaveACarAtPointTask.h"

#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "player/PlayerInteractionsManager.h"
#include "quests/GameEventManager.h"
#include "quests/UniversalReward.h"
#include "vehicles/DrivableVehicle.h"

namespace {
// Waits while the hero still rides in the vehicle, then puts it away.
vg::Routine PutAwayWhenOut(vg::Ref<Game::Vehicle::DrivableVehicle> vehicle,
                           vg::Ref<vg::SceneObject> hero) {
  auto inside = [&] {
    // Either object may vanish during the wait, which ends it.
    if (!vehicle || !hero) return false;
    for (vg::Transform* t = hero->transform().parent(); t; t = t->parent())
      if (&t->object() == &vehicle->object()) return true;
    return false;
  };
  while (inside()) co_await vg::wait::nextFrame();
  if (Game::Vehicle::DrivableVehicle* v = vehicle.get()) {
    // A vehicle the pool does not take back is destroyed instead.
    if (!PoolManager::Exists() || !PoolManager::Instance().ReturnToPool(&v->object()))
      vg::engine().destroy(&v->object());
  }
}
}  // namespace

void LeaveACarAtPointTask::TaskStart() {
  BaseTask::TaskStart();
  if (!HeroDrives()) {
    Back();
    return;
  }
  PlacePoint();
}

void LeaveACarAtPointTask::PointReachedByVehicleEvent(vg::Vec3, BaseTask* task, Vehicle* vehicle) {
  if (task != this || !vehicle) return;
  if (SpecificVehicleName != Game::Vehicle::VehicleList::None && !Matches(*vehicle)) return;
  StartDialog(AtPointDialog);
}

bool LeaveACarAtPointTask::LeftAtPoint(Vehicle& vehicle) {
  vg::Rigidbody* body = vehicle.MainRigidbody();
  const vg::Vec3 at = body ? body->position() : vehicle.transform().position();
  // With a Range of 10, stopping 9.9 away passes and exactly 10 does not.
  return (at - PointPosition).length() < Range && Matches(vehicle);
}

void LeaveACarAtPointTask::GetOutVehicleEvent(Vehicle* vehicle) {
  if (!vehicle || !LeftAtPoint(*vehicle)) {
    Back();
    return;
  }
  // The routine runs on the interactions manager, not on this task, which moves on at once.
  if (!UniversalReward::HeroIsTransformer())
    if (PlayerInteractionsManager* entry = PlayerInteractionsManager::Instance())
      entry->startRoutine(
          PutAwayWhenOut(vehicle, vg::Ref<vg::SceneObject>(GameEventManager::Hero())));
  Next();
}
