/*
 * Runs one audio source that outlives scene loads and serves menu music, the timed quest's clip
 * and the radio. The first copy to wake keeps the source and ties its volume to the music value;
 * each scene load then decides again whether menu clips may play and stops the source. While they
 * may, fixedUpdate starts another clip whenever the source is silent. The quest calls ignore that
 * decision and block the radio between start and stop.
 */
#include "core/BackgroundMusic.h"

#include "core/BaseProfile.h"
#include "core/IRadioVehicleState.h"
#include "core/RadioManager.h"
#include "core/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"

void BackgroundMusic::describe(vg::TypeBuilder<BackgroundMusic>& b) {
  b.field("Clips", &BackgroundMusic::Clips)
      .field("TimeQuestClip", &BackgroundMusic::TimeQuestClip)
      .field("MusicVolumeFactor", &BackgroundMusic::MusicVolumeFactor);
  b.method("PlayTimeQuestClip", &BackgroundMusic::PlayTimeQuestClip)
      .method("StopTimeQuestClip", &BackgroundMusic::StopTimeQuestClip);
}
VG_REGISTER(BackgroundMusic, "BackgroundMusic")

vg::Ref<BackgroundMusic> BackgroundMusic::instance_;

// HasKey has to come first: ResolveOrHeal stores its default when the key is missing, so asking it
// alone would write the key just by looking.
bool BackgroundMusic::DecidePlayClips() {
  vg::Scene* active = vg::engine().scenes().activeScene();
  if (!active || active->name() != MenuScene) return false;
  // Until the first-run benchmark is done the menu stays quiet.
  return BaseProfile::HasKey(PerformanceDetectedKey) &&
         BaseProfile::ResolveOrHeal<bool>(PerformanceDetectedKey, false);
}

void BackgroundMusic::awake() {
  playClips = DecidePlayClips();
  // A second copy leaves before it touches the source or subscribes to anything; duplicate_ then
  // keeps onEnable from adding a scene listener for it.
  if (instance_ && instance_.get() != this) {
    duplicate_ = true;
    vg::engine().destroy(&object());
    return;
  }
  vg::engine().scenes().dontDestroyOnLoad(&object());
  _thisAudio = getComponent<vg::AudioSource>();
  auto& sounds = SoundManager::instance();
  // The factor applies from the start, not only after the first change of the music value.
  if (auto* source = _thisAudio.get())
    source->volume =
        MusicVolumeFactor * sounds.GetEffectiveValueByType(SoundManager::SoundType::Music);
  sounds.AddValueChangeByType(
      SoundManager::SoundType::Music,
      [this](float value) {
        if (auto* source = _thisAudio.get()) source->volume = MusicVolumeFactor * value;
      },
      *this);
  instance_ = this;
}

void BackgroundMusic::onEnable() {
  if (duplicate_) return;
  sceneListener_ = vg::engine().scenes().sceneLoaded.add(
      [this](vg::Scene&, vg::LoadMode) { OnSceneLoaded(); }, *this);
}

void BackgroundMusic::onDisable() {
  if (sceneListener_) vg::engine().scenes().sceneLoaded.remove(sceneListener_);
  sceneListener_ = 0;
}

void BackgroundMusic::onDestroy() {
  // A duplicate is destroyed too and must not clear the pointer to the copy that stays.
  if (instance_.get() == this) instance_.reset();
}

void BackgroundMusic::OnSceneLoaded() {
  playClips = DecidePlayClips();
  // In the menu the next fixedUpdate finds the source silent and draws a fresh clip.
  if (auto* source = _thisAudio.get()) source->stop();
}

void BackgroundMusic::fixedUpdate() {
  auto* source = _thisAudio.get();
  if (!playClips || !source || Clips.empty() || source->isPlaying()) return;
  const int count = static_cast<int>(Clips.size());
  int index = vg::Random::range(0, count);
  // A repeat moves on to the next clip and wraps: with 3 clips and 2 drawn again, (2 + 1) % 3
  // gives 0. A single clip gives (0 + 1) % 1 = 0 and plays again.
  if (index == lastClip_) index = (index + 1) % count;
  lastClip_ = index;
  source->setClip(vg::AudioClip::load(Clips[index]));
  source->loop = false;
  source->play();
}

void BackgroundMusic::PlayTimeQuestClip() {
  // The radio goes off before isPlaying is tested, as it shares this source. The block is set even
  // when no clip starts below.
  if (auto* radio = RadioManager::Instance()) {
    radio->DisableRadio();
    radio->BlockRadio = true;
  }
  auto* source = _thisAudio.get();
  if (!source || source->isPlaying() || TimeQuestClip.empty()) return;
  source->setClip(vg::AudioClip::load(TimeQuestClip));
  source->loop = true;
  source->play();
}

void BackgroundMusic::StopTimeQuestClip() {
  auto* radio = RadioManager::Instance();
  if (radio) radio->BlockRadio = false;
  // Stopped before the radio may come back on below; the other way round this would silence the
  // radio.
  if (auto* source = _thisAudio.get()) {
    source->stop();
    source->loop = false;
  }
  if (!radio) return;
  auto* vehicle = vg::engine().findObjectOfType<IRadioVehicleState>();
  if (vehicle && vehicle->IsPlayerInRadioVehicle()) radio->EnableRadio();
}
