#pragma once
// A panel made of exclusive sub-panels (the Character panel: 0 on foot, 1 flying).
#include <vector>

#include "controls_camera/ControlPanel.h"
#include "engine/core/SceneObject.h"

namespace Game::GlobalComponent {

class SubPanelsController : public ControlPanel {
  VG_TYPE(SubPanelsController)
 public:
  std::vector<vg::Ref<vg::SceneObject>> ControlPanels;

  // Shows sub-panel index and hides the current one; the current index or one
  // past the list changes nothing.
  void OnOpen(int index);
  using ControlPanel::OnOpen;

  int CurrentPanelIndex() const { return currentPanelIndex; }

 private:
  int currentPanelIndex = 0;
};

}  // namespace Game::GlobalComponent
