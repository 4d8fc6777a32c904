/*
 * Turns left-button pointer clicks and calls from code into one guarded path, click, which runs
 * the listeners only while the button is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflect.h"

namespace vg {

void Button::describe(TypeBuilder<Button>& b) {
  b.inherit<Selectable>();
  b.field("onClick", &Button::onClick);
  b.method("Click", &Button::click);
}
VG_REGISTER(Button, "Button")

void Button::onPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  click();
}

void Button::click() {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke();
}

}  // namespace vg
