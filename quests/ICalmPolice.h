#pragma once
// Calls the police off (their cars leave the hero alone). The traffic manager
// implements it and registers itself while it lives; with none registered
// there are no police cars to call off.
#include "core/RegisteredService.h"

class ICalmPolice : public RegisteredService<ICalmPolice> {
 public:
  virtual ~ICalmPolice() = default;
  virtual void CalmDownCops() = 0;
};
