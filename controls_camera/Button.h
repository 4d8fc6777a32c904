#pragma once
// A touch button of the touch-control set: Begin the frame a finger lands in
// it, Pressed while held, End the frame it lifts.
#include <string>

#include "controls_camera/BaseControl.h"

namespace Game::Character::Input::Mobile {

class Button : public BaseControl {
  VG_TYPE(Button)
 public:
  enum class ButtonState : int32_t { Pressed = 0, Begin = 1, End = 2, None = 3 };

  bool Toggle = false;
  bool HoldDrag = false;          // a hold past HoldTimeout still ends with End
  bool InvalidateOnDrag = false;  // a finger moved over sqrt(10) px cancels the press
  float HoldTimeout = 0.3f;       // seconds
  std::string TextureDefault;     // "MobileResources/" + name
  std::string TexturePressed;

  ButtonState State = ButtonState::None;
  bool pressed = false;

  ControlType Type() const override { return ControlType::Button; }
  void Init(TouchProcessor* processor) override;
  vg::Json SerializeJSON() const override;
  void DeserializeJSON(const vg::Json& data) override;
  void GameUpdate() override { DetectTouches(); }
  void DetectTouches() override;
  void Draw() override;

 private:
  void CheckDrag(const SimTouch& t);
  void Release(bool captured, float holdTime);

  vg::Vec2 startTouch;
};

}  // namespace Game::Character::Input::Mobile
