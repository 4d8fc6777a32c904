#pragma once
// A pan area of the touch-control set, one or two fingers. It only counts
// as panning after a few frames of steady movement (Operations reaching 4).
#include "controls_camera/BaseControl.h"

namespace Game::Character::Input::Mobile {

class Pan : public BaseControl {
  VG_TYPE(Pan)
 public:
  vg::Vec2 PanPosition;
  float Sensitivity = 1.0f;
  bool DoublePan = true;

  ControlType Type() const override { return ControlType::Pan; }
  vg::Json SerializeJSON() const override;
  void DeserializeJSON(const vg::Json& data) override;
  void GameUpdate() override;
  void DetectTouches() override;

 private:
  vg::Vec2 offset, start0, start1;
  float negTimeout = 0.0f;  // seconds the pan stays cancelled
};

}  // namespace Game::Character::Input::Mobile
