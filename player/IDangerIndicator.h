#pragma once
// The HUD's danger warning. The danger indicator implements it and registers
// itself while it lives; with none registered no warning shows.
#include <string>

#include "core/RegisteredService.h"

class IDangerIndicator : public RegisteredService<IDangerIndicator> {
 public:
  virtual ~IDangerIndicator() = default;
  virtual void Show(const std::string& message) = 0;
  virtual void Hide() = 0;
};
