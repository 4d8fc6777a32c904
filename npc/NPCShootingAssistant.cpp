/*
 * Paces the shooting animation and asks the weapon controller for an attack as it plays. Entry
 * looks up the controller, arms the shot and sets the animation speed. Updates fire while armed
 * and arm again late in each loop.
 */
#include "npc/NPCShootingAssistant.h"

#include <cmath>

#include "combat/Weapon.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "npc/NPCMeleeHitAssistant.h"
#include "npc/SmartHumanoidWeaponController.h"

void NPCShootingAssistant::describe(vg::TypeBuilder<NPCShootingAssistant>&) {}
VG_REGISTER_BEHAVIOUR(NPCShootingAssistant, "NPCShootingAssistant")

void NPCShootingAssistant::onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo&, int) {
  weaponController = NPCMeleeHitAssistant::FindWeaponController(animator);
  shooted = false;
  // The speed is the inverse of the delay: 0.5 s gives 2. A delay of zero would divide by zero, so
  // the old speed stays.
  if (SmartHumanoidWeaponController* controller = weaponController.get())
    if (const Weapon* w = controller->CurrentWeapon(); w && w->AttackDelay > 0.0f)
      animator.setFloat("ShootSpeed", 1.0f / w->AttackDelay);
}

void NPCShootingAssistant::onStateUpdate(vg::Animator&, const vg::AnimatorStateInfo& state, int) {
  SmartHumanoidWeaponController* controller = weaponController.get();
  // Firing comes before the rearm test: at time 2.95 the part 0.95 exceeds 0.9, so the next update
  // fires, not this one.
  if (!shooted && controller) {
    controller->InvokedAttack();
    shooted = true;
  }
  // A looping state counts its loops in the whole part.
  if (state.normalizedTime - std::floor(state.normalizedTime) > RearmTime) shooted = false;
}
