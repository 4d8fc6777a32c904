/*
 * Switches the motorcycle and bicycle controls on and off with the panel and holds back the
 * get-out button. OnOpen starts a wait, update first counts out the get-in animation and then asks
 * each frame whether the player may leave, and OnClose stops the wait and hides the button.
 */
#include "controls_camera/BikeControlPanel.h"

#include "controls_camera/ControlButtonManager.h"
#include "controls_camera/IPlayerGetOut.h"
#include "controls_camera/Joystick.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace Game::GlobalComponent {

void BikeControlPanel::describe(vg::TypeBuilder<BikeControlPanel>& b) {
  b.inherit<ControlPanel>();
  b.field("Joysticks", &BikeControlPanel::Joysticks)
      .field("ButtonManager", &BikeControlPanel::ButtonManager)
      .field("GetOutButton", &BikeControlPanel::GetOutButton)
      .field("GetInAnimationLength", &BikeControlPanel::GetInAnimationLength);
}
VG_REGISTER(BikeControlPanel, "BikeControlPanel")

void BikeControlPanel::SetWidgets(bool enabled) {
  for (auto& j : Joysticks)
    if (j) j->setEnabled(enabled);
  if (ButtonManager) ButtonManager->setEnabled(enabled);
}

void BikeControlPanel::OnOpen() {
  isOpen = true;
  SetWidgets(true);
  ActivateButtonEnumarator = true;
  EnumeratorTimer = 0.0f;
}

void BikeControlPanel::OnClose() {
  isOpen = false;
  ActivateButtonEnumarator = false;
  SetWidgets(false);
  if (GetOutButton) GetOutButton->setActive(false);
}

void BikeControlPanel::update() {
  if (!isOpen || !ActivateButtonEnumarator) return;
  // With a length of 1 s and frames of 0.25 s, four updates count and the fifth asks for the first
  // time.
  if (EnumeratorTimer < GetInAnimationLength) {
    EnumeratorTimer += vg::Time::deltaTime();
    return;
  }
  auto* getOut = vg::engine().findObjectOfType<IPlayerGetOut>();
  // The wait stays on here, so the question is put again next frame.
  if (!getOut || !getOut->IsPossibleGetOut()) return;
  if (GetOutButton) GetOutButton->setActive(true);
  ActivateButtonEnumarator = false;
}

}  // namespace Game::GlobalComponent
