#pragma once
// A two-part sound such as a power's loop: a start sound and the sound that
// runs while the effect lasts, begun and ended together.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SoundEffect : public vg::Component {
  VG_TYPE(SoundEffect)
 public:
  vg::Ref<vg::AudioSource> beginAudioSource;   // played once at the start
  vg::Ref<vg::AudioSource> updateAudioSource;  // usually looped, for as long as the effect runs

  // Plays both sources; an empty one is skipped.
  void Begin();
  // Stops both sources.
  void End();
};
