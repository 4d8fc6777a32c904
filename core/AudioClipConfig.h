#pragma once
// One named one-shot sound of the point-sound manager: its clip, loudness,
// kind and, when it needs other hearing distances, its own pooled emitter.
#include <string>

#include "core/TypeOfSound.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

class AudioClipConfig {
  VG_TYPE(AudioClipConfig)
 public:
  std::string name;
  vg::TemplateRef specificPointSound;  // empty: the manager's default emitter
  std::string clip;                    // resources/Audio/<clip>
  float volume = 1.0f;
  TypeOfSound type = TypeOfSound::None;
};
