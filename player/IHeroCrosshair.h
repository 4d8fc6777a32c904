#pragma once
// The hero's crosshair, its auto-aim and the layers shots hit, as the hero and
// its animation see them. The aiming manager implements it and registers itself
// while it lives; with none registered there is no auto-aim, the crosshair is
// never toggled and melee checks use the default raycast layers.
#include <cstdint>

#include "core/RegisteredService.h"

class IHeroCrosshair : public RegisteredService<IHeroCrosshair> {
 public:
  virtual ~IHeroCrosshair() = default;
  virtual void ShowCrosshair(bool show) = 0;
  virtual uint32_t ShootingLayerMask() const = 0;
  virtual bool UseAutoAim() const = 0;
  virtual bool HasAutoAimTarget() const = 0;
  virtual void MoveCrosshair() = 0;
  virtual void ColorCrosshair() = 0;
};
