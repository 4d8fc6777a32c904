#pragma once
// A pinch area of the touch-control set; ZoomDelta is positive as the fingers close.
#include "controls_camera/BaseControl.h"

namespace Game::Character::Input::Mobile {

class Zoom : public BaseControl {
  VG_TYPE(Zoom)
 public:
  float ZoomDelta = 0.0f;
  float Sensitivity = 1.0f;
  bool ReverseZoom = false;

  ControlType Type() const override { return ControlType::Zoom; }
  void Init(TouchProcessor* processor) override;
  vg::Json SerializeJSON() const override;
  void DeserializeJSON(const vg::Json& data) override;
  void GameUpdate() override { DetectTouches(); }
  void DetectTouches() override;
  void Draw() override;

 private:
  float lastDistance = 0.0f;
};

}  // namespace Game::Character::Input::Mobile
