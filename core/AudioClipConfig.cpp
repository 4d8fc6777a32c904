/*
 * Binds the fields of a sound record to the names used in data; changing one of these strings cuts
 * it off from existing records.
 */
#include "core/AudioClipConfig.h"

#include "engine/core/Reflect.h"

void AudioClipConfig::describe(vg::TypeBuilder<AudioClipConfig>& b) {
  b.field("name", &AudioClipConfig::name)
      .field("specificPointSound", &AudioClipConfig::specificPointSound)
      .field("clip", &AudioClipConfig::clip)
      .field("volume", &AudioClipConfig::volume)
      .field("type", &AudioClipConfig::type);
}
VG_REGISTER(AudioClipConfig, "AudioClipConfig")
