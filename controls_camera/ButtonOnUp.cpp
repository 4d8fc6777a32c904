/*
 * Forwards the engine's pointer-up event to the calls wired in OnUpEvents, without passing on the
 * event data.
 */
#include "controls_camera/ButtonOnUp.h"

#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

void ButtonOnUp::describe(vg::TypeBuilder<ButtonOnUp>& b) {
  b.field("OnUpEvents", &ButtonOnUp::OnUpEvents);
}
VG_REGISTER(ButtonOnUp, "ButtonOnUp")

void ButtonOnUp::onPointerUp(vg::PointerEventData&) {
  OnUpEvents.invoke();
}

}  // namespace Game::GlobalComponent
