#pragma once
// The car's panel: every stick and pad under it, hidden ones included, follows the panel.
#include "controls_camera/ControlPanel.h"

namespace Game::GlobalComponent {

class CarControlPanel : public ControlPanel {
  VG_TYPE(CarControlPanel)
 public:
  void OnOpen() override;
  void OnClose() override;

 private:
  void SetWidgets(bool enabled);
};

}  // namespace Game::GlobalComponent
