/*
 * Looks up a vehicle's box collider and owner on first request and keeps them; a search that found
 * nothing is repeated on the next call.
 */
#include "vehicles/VehicleSource.h"

#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

void VehicleSource::describe(vg::TypeBuilder<VehicleSource>&) {}
VG_REGISTER(VehicleSource, "VehicleSource")

vg::BoxCollider* VehicleSource::sourceCollider() {
  if (!collider_) collider_ = getComponent<vg::BoxCollider>();
  return collider_.get();
}

DrivableVehicle* VehicleSource::RootVehicle() {
  if (!root_) root_ = object().getComponentInParent<DrivableVehicle>();
  return root_.get();
}

// Null clears the owner, and the next RootVehicle searches the parents again.
void VehicleSource::SetRootVehicle(DrivableVehicle* vehicle) {
  root_ = vehicle;
}

}  // namespace Game::Vehicle
