/*
 * Fires the weapon in step with a looping animation. The whole part of normalizedTime counts
 * finished cycles and the fraction is the place within the current one. Entering the state looks
 * up the weapon controller and sets the playback speed; each update then decides whether to arm or
 * to fire.
 */
#include "player/ShootingAssistant.h"

#include <cmath>

#include "combat/IWeaponController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void ShootingAssistant::describe(vg::TypeBuilder<ShootingAssistant>&) {}
VG_REGISTER_BEHAVIOUR(ShootingAssistant, "ShootingAssistant")

void ShootingAssistant::onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo& state,
                                     int) {
  weaponController = animator.object().getComponent<IWeaponController>();
  armed = true;
  lastCycle = std::floor(state.normalizedTime);
  if (!weaponController) {
    vg::log::error("Can't find WeaponController", &animator.object());
    return;
  }
  // A delay of 0.25 s gives a speed of 4; zero is skipped to avoid the division.
  if (weaponController->CurrentAttackDelay() > 0.0f)
    animator.setFloat("ShootSpeed", 1.0f / weaponController->CurrentAttackDelay());
}

void ShootingAssistant::onStateUpdate(vg::Animator&, const vg::AnimatorStateInfo& state, int) {
  if (!weaponController) return;
  const float cycle = std::floor(state.normalizedTime);
  const float phase = state.normalizedTime - cycle;
  // A new cycle, or the end of this one, arms the next shot.
  if (!armed && (cycle > lastCycle || phase > RearmTime)) armed = true;
  // The phase test holds back a shot armed late in a cycle: fired at 0.02, armed again at 0.93,
  // the next one falls at about 1.0 and not at once.
  if (armed && phase <= RearmTime) {
    armed = false;
    lastCycle = cycle;
    weaponController->AttackWithWeapon();
  }
}
