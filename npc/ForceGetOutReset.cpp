/*
 * Keeps one flag, rearmed on state entry, that limits the write to the animator to a single time
 * per pass.
 */
#include "npc/ForceGetOutReset.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"

void ForceGetOutReset::describe(vg::TypeBuilder<ForceGetOutReset>&) {}
VG_REGISTER_BEHAVIOUR(ForceGetOutReset, "ForceGetOutReset")

void ForceGetOutReset::onStateEnter(vg::Animator&, const vg::AnimatorStateInfo&, int) {
  reseted = false;
}

void ForceGetOutReset::onStateUpdate(vg::Animator& animator, const vg::AnimatorStateInfo& state,
                                     int) {
  // An update at 0.85 waits, one at 0.93 clears the bool, and later ones return here.
  if (reseted || state.normalizedTime <= ResetTime) return;
  animator.setBool("ForceGet", false);
  reseted = true;
}
