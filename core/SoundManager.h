#pragma once
// The two volume channels (sound, music) with their stored values and the
// three mute switches: all sounds (the settings toggle), game sounds (muted
// while paused) and music. Listeners get the channel's effective value: 0
// while its switch is on, the stored value otherwise. Lives for the process.
#include <functional>
#include <memory>

#include "core/GameplayUtils.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/math/Vec3.h"

namespace vg {
class Object;
}

class SoundManager : public IGameSoundMute {
 public:
  enum class SoundType { Sound = 0, Music = 1, GameSound = 2 };
  using ValueChanged = std::function<void(float)>;

  // Made on first use from the stored volumes; it answers the pause's game-sound mute.
  static SoundManager& instance();
  // Drops the manager so the next use reads the stored settings again (a new engine in tests).
  static void ResetInstance();

  bool SoundMuted() const { return _soundMuted; }
  void SetSoundMuted(bool muted);
  bool GameSoundMuted() const { return _gameSoundMuted; }
  void SetGameSoundMuted(bool muted) override;
  bool MusicMuted() const { return _musicMuted; }
  void SetMusicMuted(bool muted);

  // Tells the listeners first, then stores the value in the profile.
  void SetSoundValue(float value);
  void SetMusicValue(float value);
  float GetSoundValue() const { return _soundValue; }
  float GetMusicValue() const { return _musicValue; }
  // GameSound is the sound channel seen through the pause's mute.
  float GetValueByType(SoundType type) const;
  void SetValueByType(float value, SoundType type);
  // What a listener of that channel receives right now.
  float GetEffectiveValueByType(SoundType type) const;

  // A listener of one channel; with an owner it goes away when the owner is destroyed.
  // A type outside the three adds nothing (0).
  vg::ListenerId AddValueChangeByType(SoundType type, ValueChanged listener);
  vg::ListenerId AddValueChangeByType(SoundType type, ValueChanged listener,
                                      const vg::Object& owner);
  void RemoveValueChangeByType(SoundType type, vg::ListenerId id);

  // Once at a world position at the channel's value; the mute switches are not applied.
  static void PlaySoundAtPosition(const vg::AudioClipPtr& clip, const vg::Vec3& position,
                                  SoundType type);

  vg::Event<float> SoundChanged;
  vg::Event<float> GameSoundChanged;
  vg::Event<float> MusicChanged;

  ~SoundManager() override;

 private:
  SoundManager();
  vg::Event<float>* listFor(SoundType type);

  float _soundValue = 1.0f;
  float _musicValue = 1.0f;
  bool _soundMuted = false;
  bool _gameSoundMuted = false;
  bool _musicMuted = false;

  static std::unique_ptr<SoundManager> instance_;
};

VG_ENUM(SoundManager::SoundType, {"Sound", SoundManager::SoundType::Sound},
        {"Music", SoundManager::SoundType::Music},
        {"GameSound", SoundManager::SoundType::GameSound})
