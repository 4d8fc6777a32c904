/*
 * Shows and hides the mech's controls and keeps the current panel in a static reference, set in
 * awake and cleared in onDestroy. Opening hands the three pads to CharacterControlPanel and
 * schedules the get-out button; closing reverses both and hides the side-turn buttons. Those are
 * not part of opening: they appear when EnableToSideRotationButtons is called.
 */
#include "controls_camera/MechControlPanel.h"

#include <stdexcept>

#include "controls_camera/CharacterControlPanel.h"
#include "controls_camera/JoyPad.h"
#include "controls_camera/Joystick.h"
#include "controls_camera/TouchPad.h"
#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

vg::Ref<MechControlPanel> MechControlPanel::instance_;

void MechControlPanel::describe(vg::TypeBuilder<MechControlPanel>& b) {
  b.inherit<ControlPanel>();
  b.field("AimJoystick", &MechControlPanel::AimJoystick)
      .field("RotatePad", &MechControlPanel::RotatePad)
      .field("MoveJoystick", &MechControlPanel::MoveJoystick)
      .field("ReloadIndicator", &MechControlPanel::ReloadIndicator)
      .field("GetOutButton", &MechControlPanel::GetOutButton)
      .field("RotateRight", &MechControlPanel::RotateRight)
      .field("RotateLeft", &MechControlPanel::RotateLeft)
      .field("GetInAnimationLength", &MechControlPanel::GetInAnimationLength);
  // OnOpen and OnClose refer to the delayed method by this string, so the spelling has to match in
  // all three places.
  b.method("DefferedGetOutButtonActivate", &MechControlPanel::DefferedGetOutButtonActivate)
      .method("EnableToSideRotationButtons", &MechControlPanel::EnableToSideRotationButtons);
}
VG_REGISTER(MechControlPanel, "MechControlPanel")

MechControlPanel* MechControlPanel::Instance() {
  if (!instance_) throw std::runtime_error("MechControlPanel is not initialized");
  return instance_.get();
}

void MechControlPanel::awake() {
  // The panel that woke last becomes the current one.
  instance_ = this;
}

void MechControlPanel::onDestroy() {
  // The check keeps an older panel, destroyed after a newer one woke, from clearing the newer
  // one's registration.
  if (instance_.get() == this) instance_.reset();
}

void MechControlPanel::OnOpen() {
  CharacterControlPanel::SetPads(AimJoystick.get(), RotatePad.get(), MoveJoystick.get(), true);
  invoke("DefferedGetOutButtonActivate", GetInAnimationLength);
}

void MechControlPanel::OnClose() {
  // Without the cancel, a panel closed before GetInAnimationLength has passed would still get its
  // get-out button switched on afterwards.
  cancelInvoke("DefferedGetOutButtonActivate");
  CharacterControlPanel::SetPads(AimJoystick.get(), RotatePad.get(), MoveJoystick.get(), false);
  if (GetOutButton) GetOutButton->setActive(false);
  if (RotateLeft) RotateLeft->setActive(false);
  if (RotateRight) RotateRight->setActive(false);
}

void MechControlPanel::DefferedGetOutButtonActivate() {
  if (GetOutButton) GetOutButton->setActive(true);
}

void MechControlPanel::EnableToSideRotationButtons() {
  if (RotateLeft) RotateLeft->setActive(true);
  if (RotateRight) RotateRight->setActive(true);
}

}  // namespace Game::GlobalComponent
