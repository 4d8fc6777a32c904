#pragma once
// The tank's panel; the tank gun shows its reload state in ReloadIndicator.
#include <vector>

#include "controls_camera/ControlPanel.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"

class Joystick;

namespace Game::GlobalComponent {

class ControlButtonManager;

class TankControlPanel : public ControlPanel {
  VG_TYPE(TankControlPanel)
 public:
  std::vector<vg::Ref<Joystick>> Joysticks;
  vg::Ref<ControlButtonManager> ButtonManager;
  vg::Ref<vg::UiImage> ReloadIndicator;
  vg::Ref<vg::SceneObject> GetOutButton;
  float GetInAnimationLength = 0.0f;  // seconds before the get-out button shows

  // Throws "TankControlPanel is not initialized" when none registered.
  static TankControlPanel* Instance();

  void awake() override;
  void onDestroy() override;

  void OnOpen() override;
  void OnClose() override;
  void DefferedGetOutButtonActivate();

 private:
  void SetWidgets(bool enabled);
  static vg::Ref<TankControlPanel> instance_;
};

}  // namespace Game::GlobalComponent
