/*
 * Keeps the clock of a timed effect. StartEffect sets the stop time, and fixedUpdate compares it
 * with game time while the effect is active. The automatic stop goes through the virtual
 * StopEffect, so subclasses hide their visuals on that path too.
 */
#include "combat/BaseFX.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void BaseFX::describe(vg::TypeBuilder<BaseFX>& b) {
  b.field("DebugLog", &BaseFX::DebugLog)
      .field("EffectDuration", &BaseFX::EffectDuration)
      .field("StackableDuration", &BaseFX::StackableDuration);
  b.method("StartEffect", &BaseFX::StartEffect).method("StopEffect", &BaseFX::StopEffect);
}
VG_REGISTER(BaseFX, "BaseFX")

void BaseFX::fixedUpdate() {
  if (effectIsActive) CheckAutoStop();
}

void BaseFX::StartEffect() {
  const float now = vg::Time::time();
  effectIsActive = true;
  activationTime = now;
  // Stacking needs a base to add to. With a duration of 5, a start at 10 stops at 15; another at
  // 12 moves that to 20 when stacking, otherwise to 17.
  if (timeToStop == 0.0f) timeToStop = now;
  if (StackableDuration)
    timeToStop += EffectDuration;
  else
    timeToStop = now + EffectDuration;
}

void BaseFX::StopEffect() {
  effectIsActive = false;
  // Cleared so that the next stacking start counts from its own time and not from an old stop
  // time.
  timeToStop = 0.0f;
}

void BaseFX::CheckAutoStop() {
  if (EffectDuration != 0.0f && timeToStop != 0.0f && vg::Time::time() >= timeToStop) StopEffect();
}
