/*
 * Registers a hero's setup fields by name and fills the part references left empty by searching
 * below its own object. ResolveParts has to run before the part fields are relied on.
 */
#include "player/PlayerSetuperHelper.h"

#include "combat/IWeaponController.h"
#include "engine/core/Reflect.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/PlayerInitializer.h"

void PlayerSetuperHelper::describe(vg::TypeBuilder<PlayerSetuperHelper>& b) {
  b.field("PlayerScript", &PlayerSetuperHelper::PlayerScript)
      .field("WeaponController", &PlayerSetuperHelper::WeaponController)
      .field("AnimationController", &PlayerSetuperHelper::AnimationController)
      .field("Initializer", &PlayerSetuperHelper::Initializer)
      .field("CameraModeType", &PlayerSetuperHelper::CameraModeType)
      .field("CollisionConfigName", &PlayerSetuperHelper::CollisionConfigName)
      .field("Rope", &PlayerSetuperHelper::Rope)
      .field("SuperFly", &PlayerSetuperHelper::SuperFly)
      .field("SuperKick", &PlayerSetuperHelper::SuperKick)
      .field("TransformationControlsPanels", &PlayerSetuperHelper::TransformationControlsPanels);
}
VG_REGISTER(PlayerSetuperHelper, "PlayerSetuperHelper")

void PlayerSetuperHelper::ResolveParts() {
  vg::SceneObject& root = object();
  // Each search runs only for an empty field, so a part assigned beforehand is kept and repeated
  // calls change nothing already filled. A part that is not found stays null and is looked for
  // again next time.
  if (!PlayerScript) PlayerScript = root.getComponentInChildren<::Player>(true);
  if (!AnimationController)
    AnimationController = root.getComponentInChildren<::AnimationController>(true);
  if (!Initializer) Initializer = root.getComponentInChildren<PlayerInitializer>(true);
  // Found by interface, then cast to the component type in which the field stores it.
  if (!WeaponController)
    if (auto* wc = root.getComponentInChildren<IWeaponController>(true))
      WeaponController = dynamic_cast<vg::Component*>(wc);
}

IWeaponController* PlayerSetuperHelper::GetWeaponController() const {
  // Casts back from the stored component; null when the field is empty or holds another kind.
  return dynamic_cast<IWeaponController*>(WeaponController.get());
}
