#pragma once
// A panel opened only through a SubPanelsController; the panel manager never
// registers it under its type.
#include "controls_camera/ControlPanel.h"

namespace Game::GlobalComponent {

class SubPanel : public ControlPanel {
  VG_TYPE(SubPanel)
};

}  // namespace Game::GlobalComponent
