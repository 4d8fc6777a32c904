#pragma once
// The game's preset: fills the slots from the named virtual axes and buttons.
#include "controls_camera/GameInput.h"

namespace Game::Character::Input {

class ThirdPersonInput : public GameInput {
  VG_TYPE(ThirdPersonInput)
 public:
  InputPreset PresetType() const override { return InputPreset::ThirdPerson; }
  void UpdateInput(InputArray& inputs) override;
};

}  // namespace Game::Character::Input
