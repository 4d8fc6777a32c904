#pragma once
// One on-screen control panel (on foot, car, tank, ...); the panel manager
// shows one at a time, registered under its ControlsType.
#include "controls_camera/ControlsType.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Game::GlobalComponent {

class ControlPanel : public vg::Component {
  VG_TYPE(ControlPanel)
 public:
  Game::GlobalComponent::ControlsType ControlsType = Game::GlobalComponent::ControlsType::None;

  Game::GlobalComponent::ControlsType GetPanelType() const { return ControlsType; }
  // The animator on the panel's own object, looked up once.
  vg::Animator* GetPanelAnimator();

  virtual void OnOpen() {}
  virtual void OnClose() {}

 private:
  vg::Ref<vg::Animator> panelAnimator;
};

}  // namespace Game::GlobalComponent
