/*
 * Opens and closes the on-foot widgets through one static helper, which takes them as arguments so
 * that other panels can use it.
 */
#include "controls_camera/CharacterControlPanel.h"

#include "controls_camera/JoyPad.h"
#include "controls_camera/Joystick.h"
#include "controls_camera/TouchPad.h"
#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

void CharacterControlPanel::describe(vg::TypeBuilder<CharacterControlPanel>& b) {
  b.inherit<ControlPanel>();
  b.field("AimJoystick", &CharacterControlPanel::AimJoystick)
      .field("RotatePad", &CharacterControlPanel::RotatePad)
      .field("MoveJoystick", &CharacterControlPanel::MoveJoystick);
}
VG_REGISTER(CharacterControlPanel, "CharacterControlPanel")

void CharacterControlPanel::SetPads(JoyPad* aim, TouchPad* rotate, Joystick* move, bool open) {
  // Off in both directions: opening starts without aiming, and closing also ends an aim pad
  // enabled in the meantime. Absent widgets are skipped.
  if (aim) aim->setEnabled(false);
  if (rotate) rotate->setEnabled(open);
  if (move) move->setEnabled(open);
}

void CharacterControlPanel::OnOpen() {
  SetPads(AimJoystick.get(), RotatePad.get(), MoveJoystick.get(), true);
}

void CharacterControlPanel::OnClose() {
  SetPads(AimJoystick.get(), RotatePad.get(), MoveJoystick.get(), false);
}

}  // namespace Game::GlobalComponent
