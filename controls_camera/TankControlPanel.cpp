/*
 * Switches the tank's sticks and buttons together with the panel and brings in the get-out button
 * after a delay. Opening enables the widgets at once and schedules DefferedGetOutButtonActivate;
 * closing cancels that call, disables the widgets and hides the button. Instance serves the panel
 * that awake stored, so it throws until one has woken.
 */
#include "controls_camera/TankControlPanel.h"

#include <stdexcept>

#include "controls_camera/ControlButtonManager.h"
#include "controls_camera/Joystick.h"
#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

vg::Ref<TankControlPanel> TankControlPanel::instance_;

void TankControlPanel::describe(vg::TypeBuilder<TankControlPanel>& b) {
  b.inherit<ControlPanel>();
  b.field("Joysticks", &TankControlPanel::Joysticks)
      .field("ButtonManager", &TankControlPanel::ButtonManager)
      .field("ReloadIndicator", &TankControlPanel::ReloadIndicator)
      .field("GetOutButton", &TankControlPanel::GetOutButton)
      .field("GetInAnimationLength", &TankControlPanel::GetInAnimationLength);
  // This string must match the one given to invoke and cancelInvoke.
  b.method("DefferedGetOutButtonActivate", &TankControlPanel::DefferedGetOutButtonActivate);
}
VG_REGISTER(TankControlPanel, "TankControlPanel")

TankControlPanel* TankControlPanel::Instance() {
  if (!instance_) throw std::runtime_error("TankControlPanel is not initialized");
  return instance_.get();
}

void TankControlPanel::awake() {
  // The last panel to wake takes over the shared reference.
  instance_ = this;
}

void TankControlPanel::onDestroy() {
  // Another panel may have taken the reference since, and destroying this one must not clear it.
  if (instance_.get() == this) instance_.reset();
}

void TankControlPanel::SetWidgets(bool enabled) {
  for (auto& j : Joysticks)
    if (j) j->setEnabled(enabled);
  if (ButtonManager) ButtonManager->setEnabled(enabled);
}

void TankControlPanel::OnOpen() {
  SetWidgets(true);
  invoke("DefferedGetOutButtonActivate", GetInAnimationLength);
}

void TankControlPanel::OnClose() {
  // A pending show would pop the button up on the next visit before the get-in plays.
  cancelInvoke("DefferedGetOutButtonActivate");
  SetWidgets(false);
  if (GetOutButton) GetOutButton->setActive(false);
}

void TankControlPanel::DefferedGetOutButtonActivate() {
  if (GetOutButton) GetOutButton->setActive(true);
}

}  // namespace Game::GlobalComponent
