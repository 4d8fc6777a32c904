/*
 * Passes a collision-enter event on, unchanged, by calling the handler of the vehicle in Reciever
 * directly; with no vehicle set, the contact is dropped.
 */
#include "vehicles/OnCollisionEnterRerouting.h"

#include "engine/core/Reflect.h"
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

void OnCollisionEnterRerouting::describe(vg::TypeBuilder<OnCollisionEnterRerouting>& b) {
  b.field("Reciever", &OnCollisionEnterRerouting::Reciever);
}
VG_REGISTER(OnCollisionEnterRerouting, "OnCollisionEnterRerouting")

void OnCollisionEnterRerouting::onCollisionEnter(const vg::Collision& collision) {
  if (DrivableVehicle* v = Reciever.get()) v->onCollisionEnter(collision);
}

}  // namespace Game::Vehicle
