#pragma once
// Lets UI event lists set the volume channels by name.
#include "engine/core/Component.h"

class LocalSoundManager : public vg::Component {
  VG_TYPE(LocalSoundManager)
 public:
  void SetSoundVolume(float value);
  void SetMusicVolume(float value);
};
