/*
 * Shows and hides the flight button as the power is switched, and carries the two invulnerability
 * flags as data.
 */
#include "economy/GameItemFly.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Reflect.h"

void GameItemFly::describe(vg::TypeBuilder<GameItemFly>& b) {
  b.inherit<GameItemAbility>();
  b.field("FlyButton", &GameItemFly::FlyButton);
  b.field("ExplosionInvulnerInFly", &GameItemFly::ExplosionInvulnerInFly);
  b.field("CollisionInvulnerInFly", &GameItemFly::CollisionInvulnerInFly);
}
VG_REGISTER(GameItemFly, "GameItemFly")

void GameItemFly::Enable() {
  if (!IsPlaceholder() && FlyButton) FlyButton->setActive(true);
}

// Hiding skips the placeholder test, so a button that is already showing goes off in either state.
void GameItemFly::Disable() {
  if (FlyButton) FlyButton->setActive(false);
}
