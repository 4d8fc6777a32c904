/*
 * Turns trigger contacts into targets for a fighting brain. Both handlers first ask for the active
 * brain and drop the contact when there is none. Entry looks for a vehicle before a person, while
 * exit looks only for a hit entity on the collider's object or its parents.
 */
#include "npc/NPCSensor.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "npc/BaseControllerNPC.h"
#include "npc/ISmartNpcBrain.h"
#include "player/HitEntity.h"
#include "player/IVehicleDriverSource.h"

namespace {
// The field holds the base controller type, so the fighting interface is found by a cast; a
// controller without it gives null.
ISmartNpcBrain* ActiveBrain(BaseControllerNPC* controller) {
  if (!controller || !controller->IsInited) return nullptr;
  return dynamic_cast<ISmartNpcBrain*>(controller);
}
}  // namespace

void NPCSensor::describe(vg::TypeBuilder<NPCSensor>& b) {
  b.field("DebugLog", &NPCSensor::DebugLog)
      .field("SmartNpcController", &NPCSensor::SmartNpcController);
}
VG_REGISTER(NPCSensor, "NPCSensor")

void NPCSensor::onTriggerEnter(vg::Collider& other) {
  ISmartNpcBrain* brain = ActiveBrain(SmartNpcController.get());
  if (!brain) return;
  vg::SceneObject& o = other.object();
  if (auto* vehicle = o.getComponentInParent<IVehicleDriverSource>()) {
    // A car: its driver is the one to fight; the car itself when the brain hunts cars too.
    if (HitEntity* driver = vehicle->GetVehicleDriver()) brain->AddTarget(*driver, true);
    // Tested apart from the driver, so an empty car can still become a target.
    if (brain->VehiclesAsTargets())
      if (auto* status = dynamic_cast<HitEntity*>(vehicle)) brain->AddTarget(*status, true);
    // Ending here keeps a car's own hit entity from being added again below as a non-personal
    // target.
    return;
  }
  if (auto* target = o.getComponentInParent<HitEntity>()) {
    if (DebugLog) vg::log::info("NPCSensor: sees " + target->object().name(), &object());
    brain->AddTarget(*target, false);
  }
}

void NPCSensor::onTriggerExit(vg::Collider& other) {
  ISmartNpcBrain* brain = ActiveBrain(SmartNpcController.get());
  if (!brain) return;
  if (auto* target = other.object().getComponentInParent<HitEntity>())
    brain->RemoveTarget(*target, true);
}
