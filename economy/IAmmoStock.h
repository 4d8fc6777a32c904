#pragma once
// The hero's ammunition store, as the pick-ups see it. Implemented by the
// ammunition code once it exists; with none registered ammunition pick-ups stay
// where they lie.
#include "core/RegisteredService.h"

class IAmmoStock : public RegisteredService<IAmmoStock> {
 public:
  virtual ~IAmmoStock() = default;
  // One stack of the weapons code's ammunition kind.
  virtual void AddAmmo(int ammoType) = 0;
};
