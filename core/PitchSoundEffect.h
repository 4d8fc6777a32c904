#pragma once
// The pitch of one audio source: its own factor times the global factor that
// superspeed lowers, so every sound slows down with the world.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class PitchSoundEffect : public vg::Component {
  VG_TYPE(PitchSoundEffect)
 public:
  float _pitch = 1.0f;
  vg::Ref<vg::AudioSource> _audioSource;  // empty: the source on this object

  void onEnable() override;
  void onDisable() override;

  float Pitch() const { return _pitch; }
  void SetPitch(float pitch);
  static float AllPitch() { return _allPitch; }
  // Tells every enabled effect.
  static void SetAllPitch(float pitch);
  void ChangePitch();

  // Main thread only, so a plain event does.
  static vg::Event<> OnChangePitch;

 private:
  static float _allPitch;
  vg::ListenerId listener_ = 0;
};
