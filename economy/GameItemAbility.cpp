/*
 * Registers the ability's related skins and active flag on top of the fields inherited from
 * GameItem.
 */
#include "economy/GameItemAbility.h"

#include "economy/GameItemSkin.h"
#include "engine/core/Reflect.h"

void GameItemAbility::describe(vg::TypeBuilder<GameItemAbility>& b) {
  b.inherit<GameItem>();
  b.field("RelatedSkins", &GameItemAbility::RelatedSkins);
  b.field("IsActive", &GameItemAbility::IsActive);
}
VG_REGISTER(GameItemAbility, "GameItemAbility")
