/*
 * Links a toggle and a volume channel in both directions. A change of the channel reaches Show(),
 * which only redraws the switch; a change of the switch reaches OnToggle(), which sets the channel
 * and moves the slider to match.
 */
#include "core/SoundButtonToggle.h"

#include "engine/core/Reflect.h"

void SoundButtonToggle::describe(vg::TypeBuilder<SoundButtonToggle>& b) {
  b.field("ValueSlider", &SoundButtonToggle::ValueSlider).field("Type", &SoundButtonToggle::Type);
  b.method("OnToggle", &SoundButtonToggle::OnToggle);
}
VG_REGISTER(SoundButtonToggle, "SoundButtonToggle")

void SoundButtonToggle::awake() {
  auto* toggle = getComponent<vg::Toggle>();
  if (!toggle) return;
  toggle_ = toggle;
  // The callback uses a bare this, so the listener is registered with this component as its owner.
  SoundManager::instance().AddValueChangeByType(
      Type, [this](float value) { Show(value); }, *this);
  vg::Ref<SoundButtonToggle> self(this);
  toggle->onValueChanged.addListener([self] {
    if (auto* me = self.get())
      if (auto* t = me->toggle_.get()) me->OnToggle(t->isOn());
  });
}

void SoundButtonToggle::start() {
  // Listeners hear only later changes, so the present value has to be read once.
  Show(SoundManager::instance().GetEffectiveValueByType(Type));
}

// Without notifying: the switch shows the channel, it does not set it again.
void SoundButtonToggle::Show(float value) {
  if (auto* toggle = toggle_.get()) toggle->setIsOnWithoutNotify(value > 0.0f);
}

void SoundButtonToggle::OnToggle(bool isOn) {
  auto& sounds = SoundManager::instance();
  auto* slider = ValueSlider.get();
  if (isOn) {
    float value = sounds.GetValueByType(Type);
    // Switching off stores 0, so there may be no volume to return to; a stored value that is only
    // muted is used as it is.
    if (value == 0.0f) value = RestoredValue;
    sounds.SetValueByType(value, Type);
    // Moved only if it stands at zero, and silently, so that the slider doesn't set the channel a
    // second time.
    if (slider && slider->value() == 0.0f) slider->setValueWithoutNotify(value);
  } else {
    sounds.SetValueByType(0.0f, Type);
    if (slider && slider->value() > 0.0f) slider->setValueWithoutNotify(0.0f);
  }
}
