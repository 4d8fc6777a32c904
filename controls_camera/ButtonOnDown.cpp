/*
 * Forwards the engine's pointer-down event to the calls wired in OnDownEvents; the event data is
 * not passed on.
 */
#include "controls_camera/ButtonOnDown.h"

#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

void ButtonOnDown::describe(vg::TypeBuilder<ButtonOnDown>& b) {
  b.field("OnDownEvents", &ButtonOnDown::OnDownEvents);
}
VG_REGISTER(ButtonOnDown, "ButtonOnDown")

void ButtonOnDown::onPointerDown(vg::PointerEventData&) {
  OnDownEvents.invoke();
}

}  // namespace Game::GlobalComponent
