/*
 * Keeps a bounded value, regenerates it in physics steps and pushes it to an optional display.
 * Change and SetAmount go through Set, which clamps and shows the result at once. DoFixedUpdate
 * writes Current itself and leaves the display to a slow timer.
 */
#include "player/CharacterStat.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "player/CharacterStatDisplay.h"

void CharacterStat::describe(vg::TypeBuilder<CharacterStat>& b) {
  b.field("Name", &CharacterStat::Name)
      .field("Max", &CharacterStat::Max)
      .field("Current", &CharacterStat::Current)
      .field("RegenPerSecond", &CharacterStat::RegenPerSecond)
      .field("StatDisplay", &CharacterStat::StatDisplay);
}
VG_REGISTER(CharacterStat, "CharacterStat")

CharacterStat::CharacterStat(std::string name, float max, float regenPerSecond)
    : Name(std::move(name)), Max(max), RegenPerSecond(regenPerSecond) {}

// The timer is not copied because its callback captures this; the copy makes its own on its first
// regenerating step.
CharacterStat::CharacterStat(const CharacterStat& other)
    : Name(other.Name),
      Max(other.Max),
      Current(other.Current),
      RegenPerSecond(other.RegenPerSecond),
      StatDisplay(other.StatDisplay) {}

// The target keeps its own timer, whose callback still points at the target.
CharacterStat& CharacterStat::operator=(const CharacterStat& other) {
  if (this == &other) return *this;
  Name = other.Name;
  Max = other.Max;
  Current = other.Current;
  RegenPerSecond = other.RegenPerSecond;
  StatDisplay = other.StatDisplay;
  return *this;
}

void CharacterStat::Setup() {
  Setup(Max, Max);
}

void CharacterStat::Setup(float current, float max) {
  // Max comes first because it caps Current: Setup(150, 120) stores 120 for both, while a max of 0
  // keeps the old Max.
  if (max > 0.0f) Max = max;
  Current = std::min(current, Max);
  if (auto* display = StatDisplay.get()) {
    if (max > 0.0f) display->SetMax(max);
    display->SetCurrent(Current);
  }
}

void CharacterStat::Change(float amount) {
  SetAmount(amount);
  // The display is told the amount asked for, not the amount applied: at 95 of 100, Change(20)
  // stores 100 and reports 20.
  if (auto* display = StatDisplay.get()) display->OnChanged(amount);
}

void CharacterStat::SetAmount(float amount) {
  Set(Current + amount);
}

void CharacterStat::Set(float value) {
  Current = std::max(0.0f, std::min(Max, value));
  ShowCurrent();
}

void CharacterStat::ShowCurrent() {
  if (auto* display = StatDisplay.get()) display->SetCurrent(Current);
}

void CharacterStat::DoFixedUpdate() {
  // Taken from the current rate every step, so an upgrade applied during the
  // session (or a new time scale) takes effect at once.
  regenModifier_ = RegenPerSecond * vg::Time::fixedDeltaTime();
  // A stat without regeneration stops here and never builds a timer.
  if (regenModifier_ == 0.0f) return;
  if (!slowUpdate_)
    slowUpdate_ = std::make_unique<SlowUpdateProc>([this] { ShowCurrent(); }, SlowUpdatePeriod);
  if (Current >= Max) {
    Current = Max;
    return;
  }
  // Clamped here rather than one step later, so the value never reads above Max.
  Current = std::max(0.0f, std::min(Max, Current + regenModifier_));
  slowUpdate_->ProceedOnFixedUpdate();
}
