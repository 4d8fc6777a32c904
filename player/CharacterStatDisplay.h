#pragma once
// Shows one CharacterStat. The stat pushes values in; with DoSlowUpdate the
// display also redraws itself every SlowUpdateRate seconds of game time.
#include "engine/core/Component.h"

class CharacterStatDisplay : public vg::Component {
  VG_TYPE(CharacterStatDisplay)
 public:
  bool DoSlowUpdate = false;
  float SlowUpdateRate = 0.5f;  // seconds

  void awake() override;

  void Setup(float max, float current);
  // Ignored unless value > 0.
  void SetMax(float value);
  // Clamped to [0, max] when max > 0, then shown.
  void SetCurrent(float value);
  virtual void UpdateDisplayValue() = 0;
  virtual void OnChanged(float amount) = 0;
  void SlowUpdate();

  float Current() const { return current; }
  float Max() const { return max; }

 protected:
  float current = 0.0f;
  float max = 100.0f;
};
