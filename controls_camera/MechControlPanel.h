#pragma once
// The mech's panel: the on-foot widgets plus side-turn buttons that only the
// bigfoot mech shows.
#include "controls_camera/ControlPanel.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"

class JoyPad;
class TouchPad;
class Joystick;

namespace Game::GlobalComponent {

class MechControlPanel : public ControlPanel {
  VG_TYPE(MechControlPanel)
 public:
  vg::Ref<JoyPad> AimJoystick;
  vg::Ref<TouchPad> RotatePad;
  vg::Ref<Joystick> MoveJoystick;
  vg::Ref<vg::UiImage> ReloadIndicator;
  vg::Ref<vg::SceneObject> GetOutButton;
  vg::Ref<vg::SceneObject> RotateRight;
  vg::Ref<vg::SceneObject> RotateLeft;
  float GetInAnimationLength = 0.0f;  // seconds before the get-out button shows

  // Throws "MechControlPanel is not initialized" when none registered.
  static MechControlPanel* Instance();

  void awake() override;
  void onDestroy() override;

  void OnOpen() override;
  void OnClose() override;
  void DefferedGetOutButtonActivate();
  void EnableToSideRotationButtons();

 private:
  static vg::Ref<MechControlPanel> instance_;
};

}  // namespace Game::GlobalComponent
