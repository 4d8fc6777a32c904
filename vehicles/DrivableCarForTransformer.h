#pragma once
// The car form of the hero's car-robot: always enterable, no door animations,
// the hero's own animations run while in it; it keeps its colour and damage
// over a take, and a seat fallen below the world drowns.
#include "vehicles/DrivableCar.h"

namespace Game::Vehicle {

class DrivableCarForTransformer : public DrivableCar {
  VG_TYPE(DrivableCarForTransformer)
 public:
  static constexpr float OutOfWorldHeight = -14.0f;
  static constexpr float OutOfWorldDamagePerSecond = 10.0f;

  bool IsAbleToEnter() override { return true; }
  bool HasExitAnimation() const override { return false; }
  bool HasEnterAnimation() const override { return false; }
  bool IsControlsPlayerAnimations() const override { return true; }
  void fixedUpdate() override;

 protected:
  bool RedrawColorOnInit() const override { return false; }
  bool RefillHealthOnInit() const override { return false; }
};

}  // namespace Game::Vehicle
