#pragma once
// Preset fed by calls: each setter writes its slot of the hub directly, enabled
// or not, and the slots stay valid until somebody resets them.
#include "controls_camera/GameInput.h"

namespace Game::Character::Input {

class CustomInput : public GameInput {
  VG_TYPE(CustomInput)
 public:
  InputPreset PresetType() const override { return InputPreset::Custom; }
  // Only clears ResetInputArray: its values must survive the hub's updates.
  void awake() override;
  void UpdateInput(InputArray& inputs) override {}

  void OnPan(vg::Vec2 value);
  void OnZoom(float value);
  void OnRotate(vg::Vec2 value);
  void OnMove(vg::Vec2 value);
  void OnAim(bool value);
  void OnFire(bool value);
  void OnCrouch(bool value);
  void OnWalk(bool value);
  void OnSprint(bool value);
  void OnJump(bool value);
  void OnDie(bool value);
  // Ignores its argument: takes the world point under the pointer, written
  // only when that query succeeds.
  void OnWaypoint(vg::Vec3 value);
};

}  // namespace Game::Character::Input
