/*
 * Registers the super landing with its explosion flag; switching the power on or off changes
 * nothing in the item itself.
 */
#include "economy/GameItemSuperLanding.h"

#include "engine/core/Reflect.h"

void GameItemSuperLanding::describe(vg::TypeBuilder<GameItemSuperLanding>& b) {
  b.inherit<GameItemAbility>();
  b.field("SuperLandingExplosion", &GameItemSuperLanding::SuperLandingExplosion);
}
VG_REGISTER(GameItemSuperLanding, "GameItemSuperLanding")

void GameItemSuperLanding::Enable() {}

void GameItemSuperLanding::Disable() {}
