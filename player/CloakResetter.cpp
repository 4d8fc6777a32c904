/*
 * Switches the cape's component off on enable, and a routine switches it on again after some
 * frames. switchedOff_ records that this code did the switching, so whichever of the routine and
 * onDisable comes first restores the cape and the other does nothing.
 */
#include "player/CloakResetter.h"

#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void CloakResetter::describe(vg::TypeBuilder<CloakResetter>& b) {
  b.field("cloak", &CloakResetter::cloak)
      .field("Frames", &CloakResetter::Frames)
      .field("DebugLog", &CloakResetter::DebugLog);
}
VG_REGISTER(CloakResetter, "CloakResetter")

void CloakResetter::onEnable() {
  if (!cloak)
    for (const auto& c : object().components())
      if (c.get() != this && c->alive()) {
        // The find is kept, so later enables skip the search.
        cloak = c.get();
        break;
      }
  if (!cloak) return;
  cloak->setEnabled(false);
  switchedOff_ = true;
  startRoutine(ResetCloak());
}

void CloakResetter::onDisable() {
  SwitchOn();
}

void CloakResetter::SwitchOn() {
  if (!switchedOff_) return;
  switchedOff_ = false;
  if (vg::Component* c = cloak.get()) c->setEnabled(true);
}

vg::Routine CloakResetter::ResetCloak() {
  for (int i = 0; i < Frames; ++i) co_await vg::wait::nextFrame();
  SwitchOn();
  if (DebugLog && GameManager::ShowDebugs) vg::log::info("Cloak reseted", &object());
}
