#pragma once
// Marks the box collider that stands for a vehicle to the triggers that look
// for vehicles (the garage's sensor); points back at the vehicle body.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class BoxCollider;
}

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleSource : public vg::Component {
  VG_TYPE(VehicleSource)
 public:
  // The box collider on this object, found on first use.
  vg::BoxCollider* sourceCollider();
  // The owning vehicle: set by the vehicle at creation, else found among the parents.
  DrivableVehicle* RootVehicle();
  void SetRootVehicle(DrivableVehicle* vehicle);

 private:
  vg::Ref<vg::BoxCollider> collider_;
  vg::Ref<DrivableVehicle> root_;
};

}  // namespace Game::Vehicle
