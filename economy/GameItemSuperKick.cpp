/*
 * Shows and hides the kick button as the power is switched, leaving it hidden for placeholders.
 */
#include "economy/GameItemSuperKick.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Reflect.h"

void GameItemSuperKick::describe(vg::TypeBuilder<GameItemSuperKick>& b) {
  b.inherit<GameItemAbility>();
  b.field("KickButton", &GameItemSuperKick::KickButton);
}
VG_REGISTER(GameItemSuperKick, "GameItemSuperKick")

void GameItemSuperKick::Enable() {
  if (!IsPlaceholder() && KickButton) KickButton->setActive(true);
}

// Needs no placeholder test, since hiding an already hidden button does no harm.
void GameItemSuperKick::Disable() {
  if (KickButton) KickButton->setActive(false);
}
