#pragma once
// The rope shot. A super power.
#include "economy/GameItemAbility.h"

class GameItemRope : public GameItemAbility {
  VG_TYPE(GameItemRope)
 public:
  vg::Ref<vg::SceneObject> ShotRopeButton;
  bool UseInFly = false;

  // The hero's side joins once the power is in the game; until then the
  // item is a placeholder and only its button follows.
  void Enable() override;
  void Disable() override;
};
