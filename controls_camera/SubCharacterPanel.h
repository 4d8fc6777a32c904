#pragma once
// The on-foot or flying half of the Character panel, opened by its SubPanelsController.
#include "controls_camera/SubPanel.h"

class JoyPad;
class TouchPad;
class Joystick;

namespace Game::GlobalComponent {

class SubCharacterPanel : public SubPanel {
  VG_TYPE(SubCharacterPanel)
 public:
  vg::Ref<JoyPad> AimJoystick;
  vg::Ref<TouchPad> RotatePad;
  vg::Ref<Joystick> MoveJoystick;

  void OnOpen() override;
  void OnClose() override;
};

}  // namespace Game::GlobalComponent
