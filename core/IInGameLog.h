#pragma once
// The HUD message feed as other subsystems see it: one call adds a line of a
// kind with the caller's text (shown literally). The feed registers itself
// while it lives; with none registered the line is simply not shown.
#include <string>

#include "core/MessageType.h"
#include "core/RegisteredService.h"

class IInGameLog : public RegisteredService<IInGameLog> {
 public:
  virtual ~IInGameLog() = default;
  virtual void RegisterNewMessage(MessageType messageType, const std::string& specificString) = 0;
};
