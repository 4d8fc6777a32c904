#pragma once
// The on-foot panel: move stick and look pad on; the aim pad waits for the
// fire area to hand it a press.
#include "controls_camera/ControlPanel.h"

class JoyPad;
class TouchPad;
class Joystick;

namespace Game::GlobalComponent {

class CharacterControlPanel : public ControlPanel {
  VG_TYPE(CharacterControlPanel)
 public:
  vg::Ref<JoyPad> AimJoystick;
  vg::Ref<TouchPad> RotatePad;
  vg::Ref<Joystick> MoveJoystick;

  void OnOpen() override;
  void OnClose() override;

  // Shared with the sub-panel and mech forms of the same three widgets.
  static void SetPads(JoyPad* aim, TouchPad* rotate, Joystick* move, bool open);
};

}  // namespace Game::GlobalComponent
