#pragma once
// In "Menu", before the panel manager starts: time runs again, and a return
// to the level list opens that panel first.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class MenuPanelManager;

class MenuPreSetter : public vg::Component {
  VG_TYPE(MenuPreSetter)
 public:
  vg::Ref<::MenuPanelManager> MenuPanelManager;
  vg::Ref<vg::Animator> LevelsPanel;

  void awake() override;
};
