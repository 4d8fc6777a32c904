/*
 * Keeps one sub-panel showing at a time: OnOpen closes the panel at currentPanelIndex, opens the
 * requested one and stores its index for the next switch.
 */
#include "controls_camera/SubPanelsController.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

void SubPanelsController::describe(vg::TypeBuilder<SubPanelsController>& b) {
  b.inherit<ControlPanel>();
  b.field("ControlPanels", &SubPanelsController::ControlPanels);
}
VG_REGISTER(SubPanelsController, "SubPanelsController")

void SubPanelsController::OnOpen(int index) {
  // The index starts at 0, so a first OnOpen(0) returns here and calls no panel's OnOpen.
  if (index == currentPanelIndex || index >= static_cast<int>(ControlPanels.size())) return;
  if (index < 0) {
    vg::log::error("SubPanelsController: sub-panel index " + std::to_string(index) + " is negative",
                   &object());
    return;
  }
  if (currentPanelIndex >= 0 && currentPanelIndex < static_cast<int>(ControlPanels.size())) {
    if (vg::SceneObject* current = ControlPanels[currentPanelIndex].get()) {
      current->setActive(false);
      if (auto* panel = current->getComponent<ControlPanel>()) panel->OnClose();
    }
  }
  if (vg::SceneObject* next = ControlPanels[index].get()) {
    next->setActive(true);
    if (auto* panel = next->getComponent<ControlPanel>()) panel->OnOpen();
  }
  // Stored even when the slot is empty: the old panel is already closed by then.
  currentPanelIndex = index;
}

}  // namespace Game::GlobalComponent
