/*
 * Reports its side as blocked to the fighting brain for as long as a solid collider stays inside
 * the trigger.
 */
#include "npc/SmartHumanoidCollisionTrigger.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "npc/SmartHumanoidController.h"

void SmartHumanoidCollisionTrigger::describe(vg::TypeBuilder<SmartHumanoidCollisionTrigger>& b) {
  b.field("SensorType", &SmartHumanoidCollisionTrigger::SensorType)
      .field("HumanoidController", &SmartHumanoidCollisionTrigger::HumanoidController);
}
VG_REGISTER(SmartHumanoidCollisionTrigger, "SmartHumanoidCollisionTrigger")

void SmartHumanoidCollisionTrigger::awake() {
  if (!HumanoidController)
    HumanoidController = object().getComponentInParent<SmartHumanoidController>();
}

void SmartHumanoidCollisionTrigger::onTriggerStay(vg::Collider& other) {
  // Other triggers (sight spheres, pick-ups) are no obstacles.
  if (other.isTrigger) return;
  // The brain clears its blocked flags at the end of a full update, so one report on entry would
  // not be enough.
  if (SmartHumanoidController* brain = HumanoidController.get())
    brain->UpdateSensorInfo(SensorType);
}
