/*
 * Finds the weapon controller behind an animated body and strikes one melee blow per entry into an
 * animator state. Entering the state looks up the controller, reads which blow it is and clears a
 * flag. The first update after that sets the flag and hands the blow to the controller.
 */
#include "npc/NPCMeleeHitAssistant.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "npc/BaseNPC.h"
#include "npc/SmartHumanoidController.h"
#include "npc/SmartHumanoidWeaponController.h"

void NPCMeleeHitAssistant::describe(vg::TypeBuilder<NPCMeleeHitAssistant>&) {}
VG_REGISTER_BEHAVIOUR(NPCMeleeHitAssistant, "NPCMeleeHitAssistant")

SmartHumanoidWeaponController* NPCMeleeHitAssistant::FindWeaponController(vg::Animator& animator) {
  // Asked at every entry: the body changes brains, and a pooled brain may serve another body.
  BaseNPC* npc = animator.object().getComponentInParent<BaseNPC>();
  if (!npc) return nullptr;
  // A brain of another kind, or one not initialised, gives null, and the state then plays without
  // a blow.
  auto* brain = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
  return brain && brain->IsInited ? brain->WeaponController.get() : nullptr;
}

void NPCMeleeHitAssistant::onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo&, int) {
  weaponController = FindWeaponController(animator);
  meleeAttackState = animator.getInteger("Melee");
  hitted = false;
}

void NPCMeleeHitAssistant::onStateUpdate(vg::Animator&, const vg::AnimatorStateInfo&, int) {
  if (hitted) return;
  // Set before the controller is tested, so an entry without one is not tried again on later
  // updates.
  hitted = true;
  if (SmartHumanoidWeaponController* controller = weaponController.get())
    controller->MeleeWeaponAttack(meleeAttackState);
}
