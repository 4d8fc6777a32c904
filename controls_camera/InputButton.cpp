/*
 * Polls a named virtual button every frame and passes its press on to the UI button of the same
 * object.
 */
#include "controls_camera/InputButton.h"

#include "controls_camera/Controls.h"
#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

void InputButton::describe(vg::TypeBuilder<InputButton>& b) {
  b.field("InputButtonName", &InputButton::InputButtonName);
}
VG_REGISTER(InputButton, "InputButton")

void InputButton::update() {
  if (!Controls::GetButtonDown(InputButtonName)) return;
  // Looked up at the first press and again at later ones until found.
  if (!button) button = getComponent<vg::Button>();
  if (button) button->click();
}

}  // namespace Game::GlobalComponent
