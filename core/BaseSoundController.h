#pragma once
// Keeps the audio source on its object at VolumeEffect x the channel it
// follows: game sounds (silent while paused) or all sounds, and for a music
// player the music value on top.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class BaseSoundController : public vg::Component {
  VG_TYPE(BaseSoundController)
 public:
  float VolumeEffect = 1.0f;
  bool IsInGameSound = false;  // follows the pause's mute
  bool IsMusicPlayer = false;  // scaled by the music value too

  // Subclasses that add to creation call this first.
  void awake() override;

  // Puts the source back at its controlled volume after someone else set it.
  void Refresh();

 protected:
  void ApplyVolume(float channelValue);
  vg::Ref<vg::AudioSource> source_;
};
