#pragma once
// Wall climbing. A super power.
#include "economy/GameItemAbility.h"

class GameItemWallClimb : public GameItemAbility {
  VG_TYPE(GameItemWallClimb)
 public:

  // The hero's side joins once the power is in the game; until then the
  // item is a placeholder and only its button follows.
  void Enable() override;
  void Disable() override;
};
