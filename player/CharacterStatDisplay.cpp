/*
 * Holds the shown copy of a value and its maximum, and leaves the drawing to UpdateDisplayValue in
 * a subclass. SetCurrent redraws at once, and a repeating timer can add further redraws.
 */
#include "player/CharacterStatDisplay.h"

#include <algorithm>

#include "engine/core/Reflect.h"

void CharacterStatDisplay::describe(vg::TypeBuilder<CharacterStatDisplay>& b) {
  b.field("DoSlowUpdate", &CharacterStatDisplay::DoSlowUpdate)
      .field("SlowUpdateRate", &CharacterStatDisplay::SlowUpdateRate);
  // awake starts the timer through this string, so the two names must match.
  b.method("SlowUpdate", &CharacterStatDisplay::SlowUpdate);
}
VG_REGISTER(CharacterStatDisplay, "CharacterStatDisplay")

void CharacterStatDisplay::awake() {
  if (DoSlowUpdate) invokeRepeating("SlowUpdate", SlowUpdateRate, SlowUpdateRate);
}

void CharacterStatDisplay::Setup(float maxValue, float currentValue) {
  // The maximum goes first because SetCurrent clamps to it.
  SetMax(maxValue);
  SetCurrent(currentValue);
}

void CharacterStatDisplay::SetMax(float value) {
  if (value > 0.0f) max = value;
}

void CharacterStatDisplay::SetCurrent(float value) {
  current = max > 0.0f ? std::clamp(value, 0.0f, max) : value;
  UpdateDisplayValue();
}

void CharacterStatDisplay::SlowUpdate() {
  UpdateDisplayValue();
}
