#pragma once
// The super landing. A super power.
#include "economy/GameItemAbility.h"

class GameItemSuperLanding : public GameItemAbility {
  VG_TYPE(GameItemSuperLanding)
 public:
  bool SuperLandingExplosion = false;

  // The hero's side joins once the power is in the game; until then the
  // item is a placeholder and only its button follows.
  void Enable() override;
  void Disable() override;
};
