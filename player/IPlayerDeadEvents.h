#pragma once
// How the hero died, for the quest and achievement hub. The game-event hub
// implements it and registers itself while it lives; with none registered the
// death kind is not reported.
#include <cstdint>

#include "core/RegisteredService.h"
#include "engine/core/EnumNames.h"

enum class DethType : int32_t { None = 0, Drowing = 1, Falling = 2, Explosion = 3, CarAccident = 4, Shooting = 5 };

VG_ENUM(DethType, {"None", DethType::None}, {"Drowing", DethType::Drowing}, {"Falling", DethType::Falling},
        {"Explosion", DethType::Explosion}, {"CarAccident", DethType::CarAccident},
        {"Shooting", DethType::Shooting})

class IPlayerDeadEvents : public RegisteredService<IPlayerDeadEvents> {
 public:
  virtual ~IPlayerDeadEvents() = default;
  virtual void PlayerDead(DethType kind) = 0;
};
