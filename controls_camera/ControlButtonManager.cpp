/*
 * Ties a virtual axis to the component's enabled state: enabling copies the name and registers it,
 * and disabling unregisters it and clears the copy, which turns later SetAxis calls into no-ops.
 */
#include "controls_camera/ControlButtonManager.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"

namespace Game::GlobalComponent {

void ControlButtonManager::describe(vg::TypeBuilder<ControlButtonManager>& b) {
  b.field("AxisName", &ControlButtonManager::AxisName);
  b.method("SetAxis", &ControlButtonManager::SetAxis);
}
VG_REGISTER(ControlButtonManager, "ControlButtonManager")

void ControlButtonManager::onEnable() {
  // Unregistering uses this copy, so editing AxisName while enabled still removes the axis that
  // was registered.
  VirtualAxis = AxisName;
  vg::Input::current().virtualInput().registerAxis(VirtualAxis);
}

void ControlButtonManager::onDisable() {
  if (VirtualAxis.empty()) return;
  vg::Input::current().virtualInput().unregisterAxis(VirtualAxis);
  VirtualAxis.clear();
}

void ControlButtonManager::SetAxis(float value) {
  if (!VirtualAxis.empty()) vg::Input::current().virtualInput().setAxis(VirtualAxis, value);
}

}  // namespace Game::GlobalComponent
