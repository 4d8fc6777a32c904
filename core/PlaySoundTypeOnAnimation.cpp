/*
 * Passes soundType and the animated object's position to PointSoundManager at each state entry;
 * the manager picks the clip, so none is named here.
 */
#include "core/PlaySoundTypeOnAnimation.h"

#include "core/PointSoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

void PlaySoundTypeOnAnimation::describe(vg::TypeBuilder<PlaySoundTypeOnAnimation>& b) {
  b.field("soundType", &PlaySoundTypeOnAnimation::soundType);
}
VG_REGISTER_BEHAVIOUR(PlaySoundTypeOnAnimation, "PlaySoundTypeOnAnimation")

void PlaySoundTypeOnAnimation::onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo&,
                                            int) {
  // Looked up at each entry, so a manager created or destroyed between entries is noticed.
  PointSoundManager* points = PointSoundManager::Instance();  // logs when there is none
  if (!points) return;
  // A kind without clips is the manager's "Wrong type".
  points->PlaySoundAtPoint(animator.transform().position(), soundType);
}
