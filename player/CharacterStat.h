#pragma once
// A regenerating value with a maximum: health, stamina, vehicle health,
// weapon energy. After every change 0 <= Current <= Max.
#include <memory>
#include <string>

#include "core/SlowUpdateProc.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace vg {
template <class T>
class TypeBuilder;
}
class CharacterStatDisplay;

class CharacterStat {
  VG_TYPE(CharacterStat)
 public:
  std::string Name;
  float Max = 100.0f;
  float Current = 0.0f;
  float RegenPerSecond = 0.0f;
  vg::Ref<CharacterStatDisplay> StatDisplay;  // optional

  // How often a regenerating stat refreshes its display.
  static constexpr float SlowUpdatePeriod = 1.0f;

  CharacterStat() = default;
  CharacterStat(std::string name, float max, float regenPerSecond);
  // Copies carry the designer values and the current value, never the timer.
  CharacterStat(const CharacterStat& other);
  CharacterStat& operator=(const CharacterStat& other);

  // Full: Setup(Max, Max).
  void Setup();
  // max > 0 becomes Max; Current = current, lowered to Max.
  void Setup(float current, float max);
  // Clamped addition; the display gets the value and then OnChanged(amount).
  void Change(float amount);
  // Clamped addition without OnChanged.
  void SetAmount(float amount);
  void Set(float value);
  // One regeneration step; owners call it from their physics step.
  void DoFixedUpdate();
  // The amount added by the last regeneration step.
  float RegenModifier() const { return regenModifier_; }

 private:
  void ShowCurrent();
  float regenModifier_ = 0.0f;
  std::unique_ptr<SlowUpdateProc> slowUpdate_;
};
