#pragma once
// An animator state behaviour: entering its state plays a sound of the given
// kind at the animated object's position (one of the point-sound manager's
// clips of that kind, at random).
#include "core/TypeOfSound.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/TypeRegistry.h"

class PlaySoundTypeOnAnimation : public vg::StateMachineBehaviour {
  VG_TYPE(PlaySoundTypeOnAnimation)
 public:
  TypeOfSound soundType = TypeOfSound::None;

  void onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo& state, int layer) override;
};
