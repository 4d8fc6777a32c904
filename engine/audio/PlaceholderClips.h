#pragma once
// Stand-in sounds made from code until recorded ones exist: a UI click, an
// engine hum loop, a hit, a pickup chirp, an explosion and a music loop,
// each clearly different. writeAll puts them in resources/Audio as WAV files
// (16-bit mono, low rates to stay small); AudioClip::load then finds them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace vg {

class PlaceholderClips {
 public:
  static const std::vector<std::string>& names();
  // Null for an unknown name.
  static AudioClipPtr make(std::string_view name);
  static std::string wavBytes(const AudioClip& clip);
  static bool writeAll(const std::string& audioDir, std::string* error);
};

}  // namespace vg
