/*
 * Counts down from each enabling and then switches the object off. The timer is tested before it
 * is reduced, so a Delay of 0 deactivates the object in its first update.
 */
#include "combat/DelayedDisableObject.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void DelayedDisableObject::describe(vg::TypeBuilder<DelayedDisableObject>& b) {
  b.field("Delay", &DelayedDisableObject::Delay);
}
VG_REGISTER(DelayedDisableObject, "DelayedDisableObject")

void DelayedDisableObject::onEnable() {
  delayTimer = Delay;
}

void DelayedDisableObject::update() {
  if (delayTimer > 0.0f)
    delayTimer -= vg::Time::deltaTime();
  else
    object().setActive(false);
}
