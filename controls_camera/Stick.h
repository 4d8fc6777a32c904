#pragma once
// A virtual stick of the touch-control set: the finger's offset from where
// it landed, with a quadratic response that is full at (CircleSize - HitSize) / 2.
#include <string>

#include "controls_camera/BaseControl.h"

namespace Game::Character::Input::Mobile {

class Stick : public BaseControl {
  VG_TYPE(Stick)
 public:
  float CircleSize = 160.0f;  // pixels
  float HitSize = 32.0f;      // pixels
  std::string MoveControlsCircle;
  std::string MoveControlsHit;
  float Sensitivity = 1.0f;  // below 1 bends the stick toward screen up

  ControlType Type() const override { return ControlType::Stick; }
  vg::Json SerializeJSON() const override;
  void DeserializeJSON(const vg::Json& data) override;
  void GameUpdate() override;
  void Draw() override;
  vg::Vec2 GetInputAxis() const override { return input; }

 private:
  vg::Vec2 input;
};

}  // namespace Game::Character::Input::Mobile
