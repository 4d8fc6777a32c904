#pragma once
// The settings on/off switch of one volume channel: on exactly while the
// channel is heard; switching it off silences the channel, switching it on
// brings the value back (half volume when there was none).
#include "core/SoundManager.h"
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

class SoundButtonToggle : public vg::Component {
  VG_TYPE(SoundButtonToggle)
 public:
  vg::Ref<vg::Slider> ValueSlider;  // optional: follows the switch
  SoundManager::SoundType Type = SoundManager::SoundType::Sound;

  static constexpr float RestoredValue = 0.5f;

  void awake() override;
  void start() override;

  void OnToggle(bool isOn);

 private:
  void Show(float value);
  vg::Ref<vg::Toggle> toggle_;
};
