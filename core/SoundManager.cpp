/*
 * Holds two volumes that serve three channels: Sound and GameSound share one value but have
 * separate mute flags, while Music has its own value and flag. The volumes are read from the
 * profile when the manager is created. Each change goes through SetSoundValue() or
 * SetMusicValue(), which send the audible value to the listeners and then store the unmuted one
 * here and in the profile.
 */
#include "core/SoundManager.h"

#include "core/BaseProfile.h"
#include "engine/audio/AudioSource.h"

std::unique_ptr<SoundManager> SoundManager::instance_;

SoundManager& SoundManager::instance() {
  // Created on first use, and again on the first use after ResetInstance().
  if (!instance_) instance_.reset(new SoundManager());
  return *instance_;
}

void SoundManager::ResetInstance() {
  instance_.reset();
}

SoundManager::SoundManager()
    : _soundValue(BaseProfile::SoundVolume()), _musicValue(BaseProfile::MusicVolume()) {
  // instance_ is still empty while the constructor runs, so nothing called from here may go
  // through instance().
  GameplayUtils::SetSoundMute(this);
}

SoundManager::~SoundManager() {
  // Takes back the pointer handed out in the constructor before the object is gone.
  GameplayUtils::SetSoundMute(nullptr);
}

void SoundManager::SetSoundValue(float value) {
  // Listeners run before the new value is stored, so they should use their argument: the getters
  // still give the old volume. Setting 0.8 with only game sound muted sends 0.8 to Sound and 0 to
  // GameSound, and stores 0.8.
  SoundChanged.invoke(_soundMuted ? 0.0f : value);
  GameSoundChanged.invoke(_gameSoundMuted ? 0.0f : value);
  _soundValue = value;
  BaseProfile::SetSoundVolume(value);
}

void SoundManager::SetMusicValue(float value) {
  MusicChanged.invoke(_musicMuted ? 0.0f : value);
  _musicValue = value;
  BaseProfile::SetMusicVolume(value);
}

// Each switch re-sends its channel through the setter, so a pause rewrites the stored volume too.
void SoundManager::SetSoundMuted(bool muted) {
  // The flag must change before the re-send, which reads it. The stored volume is passed on
  // unchanged, so unmuting brings back the same level.
  _soundMuted = muted;
  SetSoundValue(_soundValue);
}

void SoundManager::SetGameSoundMuted(bool muted) {
  _gameSoundMuted = muted;
  SetSoundValue(_soundValue);
}

void SoundManager::SetMusicMuted(bool muted) {
  _musicMuted = muted;
  SetMusicValue(_musicValue);
}

float SoundManager::GetValueByType(SoundType type) const {
  return type == SoundType::Music ? _musicValue : _soundValue;
}

// Setting GameSound changes the shared value, so Sound changes with it.
void SoundManager::SetValueByType(float value, SoundType type) {
  if (type == SoundType::Music)
    SetMusicValue(value);
  else
    SetSoundValue(value);
}

// What a listener of the channel would last have been sent: the stored volume, or 0 while that
// channel is muted.
float SoundManager::GetEffectiveValueByType(SoundType type) const {
  switch (type) {
    case SoundType::Sound:
      return _soundMuted ? 0.0f : _soundValue;
    case SoundType::Music:
      return _musicMuted ? 0.0f : _musicValue;
    case SoundType::GameSound:
      return _gameSoundMuted ? 0.0f : _soundValue;
  }
  return 0.0f;
}

vg::Event<float>* SoundManager::listFor(SoundType type) {
  switch (type) {
    case SoundType::Sound:
      return &SoundChanged;
    case SoundType::Music:
      return &MusicChanged;
    case SoundType::GameSound:
      return &GameSoundChanged;
  }
  return nullptr;
}

vg::ListenerId SoundManager::AddValueChangeByType(SoundType type, ValueChanged listener) {
  auto* list = listFor(type);
  // An id of 0 means that the type matched no channel and nothing was registered.
  return list ? list->add(std::move(listener)) : 0;
}

vg::ListenerId SoundManager::AddValueChangeByType(SoundType type, ValueChanged listener,
                                                  const vg::Object& owner) {
  auto* list = listFor(type);
  return list ? list->add(std::move(listener), owner) : 0;
}

void SoundManager::RemoveValueChangeByType(SoundType type, vg::ListenerId id) {
  if (auto* list = listFor(type)) list->remove(id);
}

void SoundManager::PlaySoundAtPosition(const vg::AudioClipPtr& clip, const vg::Vec3& position,
                                       SoundType type) {
  if (!clip) return;
  // The volume is read at the time of the call, and the manager is created if this is its first
  // use.
  vg::AudioSource::playClipAtPoint(clip, position, instance().GetValueByType(type));
}
