/*
 * Registers wall climbing without fields of its own; switching it changes nothing inside the item.
 */
#include "economy/GameItemWallClimb.h"

#include "engine/core/Reflect.h"

void GameItemWallClimb::describe(vg::TypeBuilder<GameItemWallClimb>& b) {
  b.inherit<GameItemAbility>();
}
VG_REGISTER(GameItemWallClimb, "GameItemWallClimb")

void GameItemWallClimb::Enable() {}

void GameItemWallClimb::Disable() {}
