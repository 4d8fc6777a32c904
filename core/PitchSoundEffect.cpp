/*
 * Writes the product of an effect's own factor and the shared factor to its audio source.
 * SetAllPitch stores the shared factor first and then fires OnChangePitch, which enabled effects
 * listen to.
 */
#include "core/PitchSoundEffect.h"

#include "engine/core/Reflect.h"

void PitchSoundEffect::describe(vg::TypeBuilder<PitchSoundEffect>& b) {
  b.field("Pitch", &PitchSoundEffect::_pitch).field("AudioSource", &PitchSoundEffect::_audioSource);
  b.method("ChangePitch", &PitchSoundEffect::ChangePitch);
}
VG_REGISTER(PitchSoundEffect, "PitchSoundEffect")

float PitchSoundEffect::_allPitch = 1.0f;
vg::Event<> PitchSoundEffect::OnChangePitch;

void PitchSoundEffect::onEnable() {
  if (!_audioSource) _audioSource = getComponent<vg::AudioSource>();
  listener_ = OnChangePitch.add([this] { ChangePitch(); }, *this);
  // The shared factor may have changed while this effect was disabled and not listening.
  ChangePitch();
}

void PitchSoundEffect::onDisable() {
  OnChangePitch.remove(listener_);
  listener_ = 0;
}

void PitchSoundEffect::SetPitch(float pitch) {
  _pitch = pitch;
  // A disabled effect only keeps the value; onEnable applies it later.
  if (isActiveAndEnabled()) ChangePitch();
}

void PitchSoundEffect::SetAllPitch(float pitch) {
  _allPitch = pitch;
  OnChangePitch.invoke();
}

void PitchSoundEffect::ChangePitch() {
  // An own factor of 1.2 with a shared factor of 0.5 gives 0.6.
  if (auto* source = _audioSource.get()) source->pitch = _pitch * _allPitch;
}
