#pragma once
// Gives the hardware back key (escape) to the back button enabled last.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Game::GlobalComponent {

class BackButton : public vg::Component {
  VG_TYPE(BackButton)
 public:
  // Off while the quest-complete panel is shown.
  static bool BackButtonsActive;
  static void ChangeBackButtonsStatus(bool active) { BackButtonsActive = active; }

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  vg::Button* GetButton();

  vg::Ref<vg::Button> _button;
  static std::vector<vg::Ref<vg::Button>> s_Buttons;
  static int64_t s_clickedFrame;
  static const void* s_clickedEngine;
};

}  // namespace Game::GlobalComponent
