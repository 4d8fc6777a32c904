/*
 * Holds an on/off state that clicks and code change through one function, set(), which applies the
 * group rule, updates the graphic and raises the event. The toggle is registered with its group
 * only between onEnable and onDisable.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace vg {

void Toggle::describe(TypeBuilder<Toggle>& b) {
  b.inherit<Selectable>();
  b.field("isOn", &Toggle::isOn_)
      .field("graphic", &Toggle::graphic)
      .field("group", &Toggle::group)
      .field("onValueChanged", &Toggle::onValueChanged);
  b.method("SetIsOn", &Toggle::setIsOn);
}
VG_REGISTER(Toggle, "Toggle")

void Toggle::onEnable() {
  Selectable::onEnable();
  if (ToggleGroup* g = group.get()) {
    g->registerToggle(this);
    // Remembered separately so that onDisable leaves the group that was joined, even if the group
    // field has changed since.
    registeredIn_ = g;
    if (isOn_) g->notifyOn(this);
  }
  showGraphic();
}

void Toggle::onDisable() {
  if (registeredIn_) registeredIn_->unregisterToggle(this);
  registeredIn_ = nullptr;
  Selectable::onDisable();
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  // The last one on in a group that needs one stays on.
  if (!on && registeredIn_ && !registeredIn_->allowSwitchOff && isActiveAndEnabled()) {
    bool other = false;
    for (Toggle* t : registeredIn_->toggles()) other |= t != this && t->isOn();
    if (!other) return;
  }
  // Must precede notifyOn: the others switching off look for another toggle that is on, and would
  // refuse if this one were not yet.
  isOn_ = on;
  if (on && registeredIn_) registeredIn_->notifyOn(this);
  showGraphic();
  // notify silences this toggle's event only; toggles switched off by the group still raise
  // theirs.
  if (notify) onValueChanged.invoke(MethodArg(on));
}

void Toggle::setIsOn(bool on) {
  set(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
  set(on, false);
}

void Toggle::onPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !isInteractable()) return;
  setIsOn(!isOn_);
}

}  // namespace vg
