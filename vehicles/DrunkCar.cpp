/*
 * Halts a path-driven car when a collider whose own object carries a player-faction VehicleStatus
 * enters its trigger: the tween, if present, is paused, Stopped() turns true, and OnCarStop fires
 * on each such entry.
 */
#include "vehicles/DrunkCar.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "vehicles/IPathTween.h"
#include "vehicles/VehicleStatus.h"

namespace Game::Vehicle {

void DrunkCar::describe(vg::TypeBuilder<DrunkCar>& b) {
  b.field("OnCarStop", &DrunkCar::OnCarStop);
}
VG_REGISTER(DrunkCar, "DrunkCar")

void DrunkCar::onTriggerEnter(vg::Collider& other) {
  const VehicleStatus* status = other.object().getComponent<VehicleStatus>();
  if (!status || status->Faction != Game::Factions::Faction::Player) return;
  if (auto* path = object().getComponent<IPathTween>()) path->Pause();
  stopped = true;
  OnCarStop.invoke();
}

}  // namespace Game::Vehicle
