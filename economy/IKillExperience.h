#pragma once
// Where the hero's kills pay experience: the level manager implements it and
// registers itself while it lives; with none registered a kill pays nothing.
#include "core/RegisteredService.h"

class IKillExperience : public RegisteredService<IKillExperience> {
 public:
  virtual ~IKillExperience() = default;
  virtual void AddExperience(float amount, bool useVIPmult) = 0;
};
