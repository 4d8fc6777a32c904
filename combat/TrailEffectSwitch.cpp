/*
 * Wipes the object's trail on each enable, so a reused object starts without a streak.
 */
#include "combat/TrailEffectSwitch.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TrailRenderer.h"

void TrailEffectSwitch::describe(vg::TypeBuilder<TrailEffectSwitch>& b) {}
VG_REGISTER(TrailEffectSwitch, "TrailEffectSwitch")

void TrailEffectSwitch::awake() {
  trail = object().getComponent<vg::TrailRenderer>();
}

void TrailEffectSwitch::onEnable() {
  // Looks again when awake found no trail; without one, enabling does nothing more.
  if (!trail) trail = object().getComponent<vg::TrailRenderer>();
  if (trail) trail->clear();
}
