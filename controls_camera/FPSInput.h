#pragma once
// First-person demo preset, read through InputWrapper.
#include "controls_camera/GameInput.h"

namespace Game::Character::Input {

class FPSInput : public GameInput {
  VG_TYPE(FPSInput)
 public:
  bool AlwaysAim = false;

  InputPreset PresetType() const override { return InputPreset::FPS; }
  void UpdateInput(InputArray& inputs) override;
};

}  // namespace Game::Character::Input
