/*
 * Registers the timed power-up kind, adding its duration and cooldown to the fields GameItem
 * describes.
 */
#include "economy/GameItemPowerUp.h"

#include "engine/core/Reflect.h"

void GameItemPowerUp::describe(vg::TypeBuilder<GameItemPowerUp>& b) {
  b.inherit<GameItem>();
  b.field("Duration", &GameItemPowerUp::Duration);
  b.field("Cooldawn", &GameItemPowerUp::Cooldawn);
}
VG_REGISTER(GameItemPowerUp, "GameItemPowerUp")
