/*
 * Sets an audio source's volume from its own factor and the sound channel it follows. Awake
 * applies a first volume and then subscribes, so later channel changes arrive through the
 * callback, while Refresh asks for the channel's current value itself.
 */
#include "core/BaseSoundController.h"

#include "core/SoundManager.h"
#include "engine/core/Reflect.h"

void BaseSoundController::describe(vg::TypeBuilder<BaseSoundController>& b) {
  b.field("VolumeEffect", &BaseSoundController::VolumeEffect)
      .field("IsInGameSound", &BaseSoundController::IsInGameSound)
      .field("IsMusicPlayer", &BaseSoundController::IsMusicPlayer);
}
VG_REGISTER(BaseSoundController, "BaseSoundController")

void BaseSoundController::awake() {
  source_ = getComponent<vg::AudioSource>();
  // Without a source nothing is subscribed, and a later Refresh ends at the null check in
  // ApplyVolume.
  if (!source_) return;
  auto& sounds = SoundManager::instance();
  ApplyVolume(sounds.GetSoundValue());
  sounds.AddValueChangeByType(
      IsInGameSound ? SoundManager::SoundType::GameSound : SoundManager::SoundType::Sound,
      [this](float value) { ApplyVolume(value); }, *this);
}

void BaseSoundController::Refresh() {
  ApplyVolume(SoundManager::instance().GetEffectiveValueByType(
      IsInGameSound ? SoundManager::SoundType::GameSound : SoundManager::SoundType::Sound));
}

void BaseSoundController::ApplyVolume(float channelValue) {
  auto* source = source_.get();
  if (!source) return;
  // For example, a factor of 0.5 on a channel at 0.8 gives 0.4; a music player at music value 0.5
  // ends at 0.2.
  float volume = VolumeEffect * channelValue;
  if (IsMusicPlayer) volume *= SoundManager::instance().GetMusicValue();
  source->volume = volume;
}
