/*
 * Drives a pair of audio sources as one effect.
 */
#include "core/SoundEffect.h"

#include "engine/core/Reflect.h"

void SoundEffect::describe(vg::TypeBuilder<SoundEffect>& b) {
  b.field("beginAudioSource", &SoundEffect::beginAudioSource)
      .field("updateAudioSource", &SoundEffect::updateAudioSource);
  b.method("Begin", &SoundEffect::Begin).method("End", &SoundEffect::End);
}
VG_REGISTER(SoundEffect, "SoundEffect")

void SoundEffect::Begin() {
  if (vg::AudioSource* s = beginAudioSource.get()) s->play();
  // Started at the same moment as the first source, not after it has finished.
  if (vg::AudioSource* s = updateAudioSource.get()) s->play();
}

void SoundEffect::End() {
  // The start sound is stopped as well, so an effect that ends early doesn't leave it playing.
  if (vg::AudioSource* s = beginAudioSource.get()) s->stop();
  if (vg::AudioSource* s = updateAudioSource.get()) s->stop();
}
