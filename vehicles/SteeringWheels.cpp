/*
 * Registers the wheel collider list as a field; the component holds data and no logic.
 */
#include "vehicles/SteeringWheels.h"

#include "engine/core/Reflect.h"
#include "engine/physics/WheelCollider.h"

namespace Game::Vehicle {

void SteeringWheels::describe(vg::TypeBuilder<SteeringWheels>& b) {
  b.field("Wheels", &SteeringWheels::Wheels);
}
VG_REGISTER(SteeringWheels, "SteeringWheels")

}  // namespace Game::Vehicle
