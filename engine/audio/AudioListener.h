#pragma once
// Where the game hears from (on the main camera). One at a time: the first
// enabled one wins. Listener-wide pause and volume live here too.
#include "engine/core/Component.h"

namespace vg {

class AudioListener : public Component {
  VG_TYPE(AudioListener)
 public:
  void onEnable() override;
  void onDisable() override;

  static void setPause(bool paused);
  static bool pause();
  static void setVolume(float volume);
  static float volume();
};

}  // namespace vg
