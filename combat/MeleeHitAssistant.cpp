/*
 * Starts the weapon controller's melee attack once per entry into an animator state. onStateEnter
 * reads the blow and the controller and clears the done flag; the first onStateUpdate acts on
 * them.
 */
#include "combat/MeleeHitAssistant.h"

#include "combat/WeaponController.h"
#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void MeleeHitAssistant::describe(vg::TypeBuilder<MeleeHitAssistant>& b) {
  b.field("DebugLog", &MeleeHitAssistant::DebugLog);
}
VG_REGISTER_BEHAVIOUR(MeleeHitAssistant, "MeleeHitAssistant")

void MeleeHitAssistant::onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo&, int) {
  attackState = animator.getInteger("Melee");
  weaponController = animator.object().getComponent<WeaponController>();
  done = false;
  if (!weaponController && DebugLog && GameManager::ShowDebugs)
    vg::log::error("Can't find WeaponController", &animator.object());
}

void MeleeHitAssistant::onStateUpdate(vg::Animator&, const vg::AnimatorStateInfo&, int) {
  if (done) return;
  // Set before the controller is tested, so an entry without one is not tried again.
  done = true;
  if (weaponController) weaponController->MeleeWeaponAttack(attackState);
}
