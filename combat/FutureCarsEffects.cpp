/*
 * Shows an object of effects some seconds after being enabled and hides it when disabled.
 */
#include "combat/FutureCarsEffects.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void FutureCarsEffects::describe(vg::TypeBuilder<FutureCarsEffects>& b) {
  b.field("Effects", &FutureCarsEffects::Effects)
      .field("WaitForSeconds", &FutureCarsEffects::WaitForSeconds);
}
VG_REGISTER(FutureCarsEffects, "FutureCarsEffects")

void FutureCarsEffects::onEnable() {
  startRoutine(ShowLater());
}

void FutureCarsEffects::onDisable() {
  // Hidden here so that the next enabling starts its wait with the effects off.
  if (Effects) Effects->setActive(false);
}

vg::Routine FutureCarsEffects::ShowLater() {
  co_await vg::wait::seconds(WaitForSeconds);
  // Tested after the wait, as the object may have gone meanwhile.
  if (Effects) Effects->setActive(true);
}
