#pragma once
// The view-distance slider of the settings: follows the stored far plane and
// applies or only stores a new one.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace vg {
class Slider;
}

class QualitySlider : public vg::Component {
  VG_TYPE(QualitySlider)
 public:
  bool ApplyNow = true;

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  void UpdateValue();
  void OnValueChanged(float value);
  vg::Slider* GetSlider() const { return slider.get(); }

 private:
  vg::Ref<vg::Slider> slider;  // found among the children
  vg::ListenerId listener = 0;
};
