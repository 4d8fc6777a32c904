#pragma once
// Motorcycle and bicycle panel: the get-out button appears once the get-in
// animation has played and the hero may leave.
#include <vector>

#include "controls_camera/ControlPanel.h"
#include "engine/core/SceneObject.h"

class Joystick;

namespace Game::GlobalComponent {

class ControlButtonManager;

class BikeControlPanel : public ControlPanel {
  VG_TYPE(BikeControlPanel)
 public:
  std::vector<vg::Ref<Joystick>> Joysticks;
  vg::Ref<ControlButtonManager> ButtonManager;
  vg::Ref<vg::SceneObject> GetOutButton;
  float GetInAnimationLength = 0.0f;  // seconds

  // The get-out wait runs in the frame step, so hiding the panel's object
  // pauses it and showing it again carries on where it was.
  void update() override;

  void OnOpen() override;
  void OnClose() override;

 private:
  void SetWidgets(bool enabled);

  bool isOpen = false;
  bool ActivateButtonEnumarator = false;  // the get-out wait is running
  float EnumeratorTimer = 0.0f;
};

}  // namespace Game::GlobalComponent
