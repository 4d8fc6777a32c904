#pragma once
// A timed visual effect: the visible part of a buff, a combo or an effect
// area. It starts, runs EffectDuration seconds of game time (0: until it is
// stopped) and stops; with StackableDuration a start while running adds a
// whole duration to the stop time. ActivateFX/DeactivateFX show and hide it.
#include "engine/core/Component.h"

class BaseFX : public vg::Component {
  VG_TYPE(BaseFX)
 public:
  bool DebugLog = false;
  float EffectDuration = 5.0f;  // seconds; 0 = no automatic stop
  bool StackableDuration = false;

  void fixedUpdate() override;

  virtual void StartEffect();
  virtual void StopEffect();
  virtual void ActivateFX() {}
  virtual void DeactivateFX() {}

  bool IsActive() const { return effectIsActive; }
  float TimeToStop() const { return timeToStop; }

 protected:
  void CheckAutoStop();

  float activationTime = 0.0f;
  bool effectIsActive = false;
  float timeToStop = 0.0f;  // 0 = none
  int currStacks = 0;
};
