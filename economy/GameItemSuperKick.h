#pragma once
// The super kick. A super power.
#include "economy/GameItemAbility.h"

class GameItemSuperKick : public GameItemAbility {
  VG_TYPE(GameItemSuperKick)
 public:
  vg::Ref<vg::SceneObject> KickButton;

  // The hero's side joins once the power is in the game; until then the
  // item is a placeholder and only its button follows.
  void Enable() override;
  void Disable() override;
};
