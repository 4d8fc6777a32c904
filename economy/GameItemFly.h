#pragma once
// Flight. A super power.
#include "economy/GameItemAbility.h"

class GameItemFly : public GameItemAbility {
  VG_TYPE(GameItemFly)
 public:
  vg::Ref<vg::SceneObject> FlyButton;
  bool ExplosionInvulnerInFly = false;
  bool CollisionInvulnerInFly = false;

  // The hero's side joins once the power is in the game; until then the
  // item is a placeholder and only its button follows.
  void Enable() override;
  void Disable() override;
};
