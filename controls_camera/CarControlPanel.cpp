/*
 * Opening or closing the panel sets the enabled state of all sticks and pads below it.
 */
#include "controls_camera/CarControlPanel.h"

#include "controls_camera/JoyPad.h"
#include "controls_camera/Joystick.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace Game::GlobalComponent {

void CarControlPanel::describe(vg::TypeBuilder<CarControlPanel>& b) {
  b.inherit<ControlPanel>();
}
VG_REGISTER(CarControlPanel, "CarControlPanel")

void CarControlPanel::SetWidgets(bool enabled) {
  // Searched anew on each call, so widgets added since the last one follow too; true includes
  // those on inactive objects.
  for (Joystick* j : object().getComponentsInChildren<Joystick>(true)) j->setEnabled(enabled);
  for (JoyPad* j : object().getComponentsInChildren<JoyPad>(true)) j->setEnabled(enabled);
}

void CarControlPanel::OnOpen() {
  SetWidgets(true);
}
void CarControlPanel::OnClose() {
  SetWidgets(false);
}

}  // namespace Game::GlobalComponent
