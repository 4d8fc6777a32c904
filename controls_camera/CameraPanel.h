#pragma once
// A camera panel of the touch-control set: the captured finger's motion per
// frame, smoothed over the last 10 frames.
#include "controls_camera/BaseControl.h"
#include "controls_camera/InputFilter.h"

namespace Game::Character::Input::Mobile {

class CameraPanel : public BaseControl {
  VG_TYPE(CameraPanel)
 public:
  vg::Vec2 Sensitivity{0.5f, 0.5f};

  ControlType Type() const override { return ControlType::CameraPanel; }
  vg::Json SerializeJSON() const override;
  void DeserializeJSON(const vg::Json& data) override;
  void GameUpdate() override;
  vg::Vec2 GetInputAxis() const override { return input; }

 private:
  InputFilter cameraFilter{10, 0.5f};
  vg::Vec2 input;
};

}  // namespace Game::Character::Input::Mobile
