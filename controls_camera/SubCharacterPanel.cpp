/*
 * Hands the aim stick, rotate pad and move stick to CharacterControlPanel: with true when the
 * sub-panel opens, with false when it closes. It keeps no state beyond the three references.
 */
#include "controls_camera/SubCharacterPanel.h"

#include "controls_camera/CharacterControlPanel.h"
#include "controls_camera/JoyPad.h"
#include "controls_camera/Joystick.h"
#include "controls_camera/TouchPad.h"
#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

void SubCharacterPanel::describe(vg::TypeBuilder<SubCharacterPanel>& b) {
  b.inherit<SubPanel>();
  b.field("AimJoystick", &SubCharacterPanel::AimJoystick)
      .field("RotatePad", &SubCharacterPanel::RotatePad)
      .field("MoveJoystick", &SubCharacterPanel::MoveJoystick);
}
VG_REGISTER(SubCharacterPanel, "SubCharacterPanel")

void SubCharacterPanel::OnOpen() {
  CharacterControlPanel::SetPads(AimJoystick.get(), RotatePad.get(), MoveJoystick.get(), true);
}

// Passes the same fields as OnOpen, so swapping a reference while the panel is open would leave
// the earlier control out of this call.
void SubCharacterPanel::OnClose() {
  CharacterControlPanel::SetPads(AimJoystick.get(), RotatePad.get(), MoveJoystick.get(), false);
}

}  // namespace Game::GlobalComponent
