/*
 * Reports to the hub that the hero has arrived in a vehicle. The entry counts only while he is
 * driving and when the collider belongs to the vehicle he drove last. Task is kept after the
 * report, so a later entry can report again.
 */
#include "quests/QwestVehiclePoint.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "player/PlayerInteractionsManager.h"
#include "quests/GameEventManager.h"
#include "vehicles/DrivableVehicle.h"

void QwestVehiclePoint::describe(vg::TypeBuilder<QwestVehiclePoint>&) {}
VG_REGISTER(QwestVehiclePoint, "QwestVehiclePoint")

void QwestVehiclePoint::SetRadius(float triggerRadius) {
  if (auto* sphere = getComponent<vg::SphereCollider>()) sphere->setRadius(triggerRadius);
}

void QwestVehiclePoint::onTriggerEnter(vg::Collider& other) {
  if (!Task) return;
  PlayerInteractionsManager* entry = PlayerInteractionsManager::Instance();
  if (!entry || !entry->IsDrivingAVehicle()) return;
  auto* vehicle = dynamic_cast<Game::Vehicle::DrivableVehicle*>(entry->LastDrivableVehicle());
  // The hero's car or the hero in it: either carries him here.
  const bool hero =
      other.object().getComponentInParent<Game::Vehicle::DrivableVehicle>() == vehicle;
  // The null test is needed: a collider with no vehicle above it gives null, which would equal a
  // failed cast and pass as the hero.
  if (!vehicle || !hero) return;
  if (GameEventManager* hub = GameEventManager::Find())
    hub->Event().PointReachedByVehicleEvent(transform().position(), Task, vehicle);
}
