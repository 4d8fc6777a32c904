/*
 * Ties a slider to one volume channel: awake copies the stored value into the slider, and later
 * slider changes go through OnValueChanged to SoundManager.
 */
#include "core/SoundSliderController.h"

#include "engine/core/Reflect.h"

void SoundSliderController::describe(vg::TypeBuilder<SoundSliderController>& b) {
  b.field("SoundType", &SoundSliderController::SoundType);
  b.method("OnValueChanged", &SoundSliderController::OnValueChanged);
}
VG_REGISTER(SoundSliderController, "SoundSliderController")

void SoundSliderController::awake() {
  auto* slider = getComponent<vg::Slider>();
  if (!slider) return;
  slider_ = slider;
  // Without notifying, so that merely showing the stored value is not written back as a change.
  slider->setValueWithoutNotify(SoundManager::instance().GetValueByType(SoundType));
  vg::Ref<SoundSliderController> self(this);
  slider->onValueChanged.addListener([self] {
    if (auto* me = self.get())
      if (auto* s = me->slider_.get()) me->OnValueChanged(s->value());
  });
}

void SoundSliderController::OnValueChanged(float value) {
  SoundManager::instance().SetValueByType(value, SoundType);
}
