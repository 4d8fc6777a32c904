#pragma once
// The flying hero's panel: the same three widgets as on foot.
#include "controls_camera/CharacterControlPanel.h"

namespace Game::GlobalComponent {

class CharacterFlyControlPanel : public CharacterControlPanel {
  VG_TYPE(CharacterFlyControlPanel)
};

}  // namespace Game::GlobalComponent
