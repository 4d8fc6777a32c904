#pragma once
// One-shot positional sounds by kind, by name or as a raw clip: each plays on
// an audio object taken from the pool and returned after the clip's length.
// Loudness follows the game-sound channel, so a paused game plays them silent.
#include <string>
#include <vector>

#include "core/AudioClipConfig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

class PointSoundManager : public vg::Component {
  VG_TYPE(PointSoundManager)
 public:
  vg::TemplateRef pointSound;          // default pooled emitter (an AudioSource)
  vg::TemplateRef SamplePointSound3D;  // emitter of the 3D form
  float Volume = 1.0f;
  std::vector<AudioClipConfig> AudioClips;

  void awake() override;
  void onDestroy() override;

  // Logs "PointSoundManager is no initialized" and gives null when there is none.
  static PointSoundManager* Instance();

  // "Wrong type" when no configuration has the kind; one of them at random otherwise.
  void PlaySoundAtPoint(const vg::Vec3& position, TypeOfSound type);
  // "Wrong sound name" when none has the name; the last one with it otherwise.
  void PlaySoundAtPoint(const vg::Vec3& position, const std::string& soundName);
  void PlaySoundAtPoint(const vg::Vec3& position, const vg::AudioClipPtr& clip, float soundVolume);
  void PlayCustomClipAtPoint(const vg::Vec3& position, const vg::AudioClipPtr& clip,
                             const vg::TemplateRef& pointSoundTemplate);
  void Play3DSoundOnPoint(const vg::Vec3& position, const vg::AudioClipPtr& clip);
  // The emitter (null without a clip or an emitter); empty template: pointSound.
  vg::AudioSource* PlaySound(const vg::AudioClipPtr& clip, const vg::Vec3& position, float volume,
                             const vg::TemplateRef& pointSoundTemplate);

  float CurrentVolume() const { return currentVolume; }

 private:
  // Logs each named emitter template that does not load or has no AudioSource.
  void CheckTemplates() const;
  void PlayConfig(const AudioClipConfig& config, const vg::Vec3& position);

  float currentVolume = 1.0f;
  static vg::Ref<PointSoundManager> instance_;
};
