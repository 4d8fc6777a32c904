#pragma once
// The settings slider of one volume channel: shows the stored value and
// writes every change back to the channel.
#include "core/SoundManager.h"
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"

class SoundSliderController : public vg::Component {
  VG_TYPE(SoundSliderController)
 public:
  SoundManager::SoundType SoundType = SoundManager::SoundType::Sound;

  void awake() override;

  void OnValueChanged(float value);

 private:
  vg::Ref<vg::Slider> slider_;
};
