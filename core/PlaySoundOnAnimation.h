#pragma once
// An animator state behaviour: entering its state plays a clip once at the
// animated object's position, through the point-sound manager (so at the
// game-sound loudness, on a pooled emitter).
#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/TypeRegistry.h"

class PlaySoundOnAnimation : public vg::StateMachineBehaviour {
  VG_TYPE(PlaySoundOnAnimation)
 public:
  std::string sound;  // clip, resources/Audio/<sound>; empty plays nothing

  void onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo& state, int layer) override;
};
