/*
 * Shows and hides the rope button as the power is switched, and carries the flag for use in
 * flight.
 */
#include "economy/GameItemRope.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Reflect.h"

void GameItemRope::describe(vg::TypeBuilder<GameItemRope>& b) {
  b.inherit<GameItemAbility>();
  b.field("ShotRopeButton", &GameItemRope::ShotRopeButton);
  b.field("UseInFly", &GameItemRope::UseInFly);
}
VG_REGISTER(GameItemRope, "GameItemRope")

void GameItemRope::Enable() {
  if (!IsPlaceholder() && ShotRopeButton) ShotRopeButton->setActive(true);
}

// Works for placeholders as well, unlike Enable; an unset button is skipped.
void GameItemRope::Disable() {
  if (ShotRopeButton) ShotRopeButton->setActive(false);
}
