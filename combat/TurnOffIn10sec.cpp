/*
 * Runs a countdown from each enable and switches its object off when the time is up.
 */
#include "combat/TurnOffIn10sec.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void TurnOffIn10sec::describe(vg::TypeBuilder<TurnOffIn10sec>& b) {
  b.field("timeDelay", &TurnOffIn10sec::timeDelay);
}
VG_REGISTER(TurnOffIn10sec, "TurnOffIn10sec")

void TurnOffIn10sec::onEnable() {
  timer = timeDelay;
  isTimerOn = true;
}

void TurnOffIn10sec::update() {
  if (!isTimerOn) return;
  timer -= vg::Time::deltaTime();
  // With a timeDelay of 0 or less, the first update already switches the object off.
  if (timer > 0.0f) return;
  isTimerOn = false;
  timer = timeDelay;
  object().setActive(false);
}
