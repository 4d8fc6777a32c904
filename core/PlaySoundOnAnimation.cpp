/*
 * Resolves the sound field to a clip at each state entry and hands it to PointSoundManager, doing
 * nothing when the field is empty or no manager exists.
 */
#include "core/PlaySoundOnAnimation.h"

#include "core/PointSoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

void PlaySoundOnAnimation::describe(vg::TypeBuilder<PlaySoundOnAnimation>& b) {
  b.field("sound", &PlaySoundOnAnimation::sound);
}
VG_REGISTER_BEHAVIOUR(PlaySoundOnAnimation, "PlaySoundOnAnimation")

void PlaySoundOnAnimation::onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo&, int) {
  if (sound.empty()) return;
  PointSoundManager* points = PointSoundManager::Instance();  // logs when there is none
  if (!points) return;
  // The factor 1.0f leaves the manager's current volume unscaled.
  points->PlaySoundAtPoint(animator.transform().position(), vg::AudioClip::load(sound), 1.0f);
}
