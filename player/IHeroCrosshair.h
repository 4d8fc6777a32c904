#pragma once
// The hero's crosshair and the layers shots hit, as the body's animation sees
// them. The aiming manager implements it and registers itself while it lives;
// with none registered the crosshair is never toggled and melee checks use the
// default raycast layers.
#include <cstdint>

class IHeroCrosshair {
 public:
  virtual ~IHeroCrosshair() = default;
  virtual void ShowCrosshair(bool show) = 0;
  virtual uint32_t ShootingLayerMask() const = 0;

  static IHeroCrosshair* Current() { return current_; }
  static void Register(IHeroCrosshair* crosshair) { current_ = crosshair; }
  static void Unregister(IHeroCrosshair* crosshair) {
    if (current_ == crosshair) current_ = nullptr;
  }

 private:
  inline static IHeroCrosshair* current_ = nullptr;
};
