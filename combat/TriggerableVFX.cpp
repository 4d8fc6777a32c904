/*
 * Plays and stops a list of particle systems and ties their trigger to the component's life: start
 * hooks it, onDestroy unhooks it.
 */
#include "combat/TriggerableVFX.h"

#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/ParticleSystem.h"

void TriggerableVFX::describe(vg::TypeBuilder<TriggerableVFX>& b) {
  b.field("ShowDebug", &TriggerableVFX::ShowDebug)
      .field("ParticleSystems", &TriggerableVFX::ParticleSystems);
  b.method("StartVFX", &TriggerableVFX::StartVFX).method("StopVFX", &TriggerableVFX::StopVFX);
}
VG_REGISTER(TriggerableVFX, "TriggerableVFX")

void TriggerableVFX::start() {
  // Stopped before hooking, so an effect that a subclass starts while it hooks its events is not
  // cut off again.
  StopVFX();
  SetTriggerEvent();
}

void TriggerableVFX::onDestroy() {
  StopVFX();
  UnsetTriggerEvent();
}

void TriggerableVFX::StartVFX() {
  // Logs only when this component's flag and the global one are both set.
  if (ShowDebug && GameManager::ShowDebugs) vg::log::info("We are starting..", &object());
  for (auto& ps : ParticleSystems)
    if (ps) ps->play();
}

void TriggerableVFX::StopVFX() {
  if (ShowDebug && GameManager::ShowDebugs) vg::log::info("Stop this shit!", &object());
  for (auto& ps : ParticleSystems)
    if (ps) ps->stop();
}
