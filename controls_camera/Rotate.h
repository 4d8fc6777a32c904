#pragma once
// A two-finger twist area of the touch-control set; RotateAngle is the turn
// of the line between the fingers this frame (radians x 20 x Sensitivity).
#include "controls_camera/BaseControl.h"

namespace Game::Character::Input::Mobile {

class Rotate : public BaseControl {
  VG_TYPE(Rotate)
 public:
  float RotateAngle = 0.0f;
  float Sensitivity = 1.0f;

  ControlType Type() const override { return ControlType::Rotate; }
  void Init(TouchProcessor* processor) override;
  vg::Json SerializeJSON() const override;
  void DeserializeJSON(const vg::Json& data) override;
  void GameUpdate() override { DetectTouches(); }
  void DetectTouches() override;
  void Draw() override;

 private:
  vg::Vec2 lastVector;
};

}  // namespace Game::Character::Input::Mobile
