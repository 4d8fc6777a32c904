/*
 * Exposes a panel's type and its open and close hooks to reflection, and finds its animator on
 * first request.
 */
#include "controls_camera/ControlPanel.h"

#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

void ControlPanel::describe(vg::TypeBuilder<ControlPanel>& b) {
  b.field("ControlsType", &ControlPanel::ControlsType);
  b.method("OnOpen", &ControlPanel::OnOpen).method("OnClose", &ControlPanel::OnClose);
}
VG_REGISTER(ControlPanel, "ControlPanel")

vg::Animator* ControlPanel::GetPanelAnimator() {
  // An empty result is not remembered, so the next call searches again.
  if (!panelAnimator) panelAnimator = getComponent<vg::Animator>();
  return panelAnimator.get();
}

}  // namespace Game::GlobalComponent
