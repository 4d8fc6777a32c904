/*
 * Looks up the Autopilot above it at awake and hands it each onTriggerStay contact together with
 * its own SensorType; while no autopilot is held, contacts are dropped.
 */
#include "vehicles/CollisionTrigger.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "vehicles/Autopilot.h"

namespace Game::Traffic {

void CollisionTrigger::describe(vg::TypeBuilder<CollisionTrigger>& b) {
  b.field("SensorType", &CollisionTrigger::SensorType);
}
VG_REGISTER(CollisionTrigger, "CollisionTrigger")

void CollisionTrigger::FindAutopilot() { autopilot = object().getComponentInParent<Autopilot>(); }

void CollisionTrigger::awake() { FindAutopilot(); }

void CollisionTrigger::update() {
  // The search repeats each update until an autopilot is found.
  if (!autopilot) FindAutopilot();
}

void CollisionTrigger::onTriggerStay(vg::Collider& other) {
  if (Autopilot* a = autopilot.get()) a->OnSensorStay(other, SensorType);
}

}  // namespace Game::Traffic
