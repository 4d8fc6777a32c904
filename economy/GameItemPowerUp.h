#pragma once
// A timed power-up; activated by the power-up store once it is in the game.
#include "economy/GameItem.h"
#include <cstdint>

class GameItemPowerUp : public GameItem {
  VG_TYPE(GameItemPowerUp)
 public:
  int Duration = 0;       // seconds
  int64_t Cooldawn = 0;   // seconds

  virtual void Activate() {}
  virtual void Deactivate() {}
  bool MatchesType(ItemsTypes type) const override { return type == ItemsTypes::PowerUp; }
};
