/*
 * Turns a tracked finger into a button state. GameUpdate runs DetectTouches, which captures a
 * finger that starts inside the rectangle, follows it by its index and calls Release when it ends
 * or goes invalid. State tells the phase of the press, while pressed picks the texture and, for a
 * toggle, outlives the finger.
 */
#include "controls_camera/Button.h"

#include "controls_camera/MobileDraw.h"
#include "controls_camera/TouchProcessor.h"
#include "engine/core/Reflect.h"

namespace Game::Character::Input::Mobile {

void Button::describe(vg::TypeBuilder<Button>& b) {
  b.inherit<BaseControl>();
  b.field("Toggle", &Button::Toggle)
      .field("HoldDrag", &Button::HoldDrag)
      .field("InvalidateOnDrag", &Button::InvalidateOnDrag)
      .field("HoldTimeout", &Button::HoldTimeout)
      .field("TextureDefault", &Button::TextureDefault)
      .field("TexturePressed", &Button::TexturePressed);
}
VG_REGISTER(Button, "MobileButton")

void Button::Init(TouchProcessor* processor) {
  BaseControl::Init(processor);
  State = ButtonState::None;
}

void Button::CheckDrag(const SimTouch& t) {
  // Squared lengths are compared: a move of (3, 1) gives 10 and is allowed, (3, 2) gives 13 and
  // cancels. The distance counts from the start point, and the finger stays captured after a
  // cancel.
  if (InvalidateOnDrag && (t.Position - startTouch).sqrLength() > 10.0f) {
    State = ButtonState::None;
    pressed = false;
  }
}

void Button::Release(bool captured, float holdTime) {
  // With HoldTimeout at 0.3, lifting after 0.2 s leaves End readable for this frame; after 0.5 s
  // the state goes to None unless HoldDrag is set.
  if (!captured || (holdTime > HoldTimeout && !HoldDrag)) State = ButtonState::None;
  TouchIndex = -1;
  if (!Toggle && captured) {
    pressed = false;
    OnTouchUp();
  }
}

void Button::DetectTouches() {
  if (!touchProcessor) return;
  // Begin and End are one-frame reads, even while another finger stays down.
  if (State == ButtonState::End) State = ButtonState::None;
  if (touchProcessor->GetActiveTouchCount() == 0) {
    // No touch is read on this path, so twice the timeout stands in for the hold time: 0.6 against
    // 0.3 counts as a long hold.
    if (TouchIndex != -1)
      Release(true, HoldTimeout * 2.0f);
    else
      State = ButtonState::None;
    return;
  }
  auto& touches = touchProcessor->Touches();
  for (int i = 0; i < static_cast<int>(touches.size()); ++i) {
    const SimTouch& t = touches[i];
    // The captured finger's entry passes even when invalid, so that the press is released below.
    if (t.Status == TouchStatus::Invalid && i != TouchIndex) continue;
    if (t.Status == TouchStatus::Start && TouchIndex == -1 && Contains(t.Position)) {
      pressed = Toggle ? !pressed : true;
      OnTouchDown();
      State = ButtonState::Begin;
      TouchIndex = i;
      startTouch = t.Position;
      continue;
    }
    if (i != TouchIndex) continue;
    if (t.Status == TouchStatus::Stationary || t.Status == TouchStatus::Moving) {
      State = ButtonState::Pressed;
      CheckDrag(t);
    } else if (t.Status == TouchStatus::End) {
      State = ButtonState::End;
      CheckDrag(t);
    }
    if (t.Status == TouchStatus::End || t.Status == TouchStatus::Invalid)
      Release(true, t.PressTime);
  }
}

void Button::Draw() {
  if (HideGUI) return;
  MobileDraw::Box(ScreenRect(), pressed ? TexturePressed : TextureDefault, pressed);
}

vg::Json Button::SerializeJSON() const {
  vg::Json j = BaseControl::SerializeJSON();
  j["Toggle"] = Toggle;
  j["HoldDrag"] = HoldDrag;
  j["InvalidateOnDrag"] = InvalidateOnDrag;
  j["HoldTimeout"] = HoldTimeout;
  j["TextureDefault"] = TextureDefault;
  j["TexturePressed"] = TexturePressed;
  return j;
}

void Button::DeserializeJSON(const vg::Json& j) {
  BaseControl::DeserializeJSON(j);
  // The current value is the fallback, so a missing member changes nothing.
  Toggle = j.value("Toggle", Toggle);
  HoldDrag = j.value("HoldDrag", HoldDrag);
  InvalidateOnDrag = j.value("InvalidateOnDrag", InvalidateOnDrag);
  HoldTimeout = j.value("HoldTimeout", HoldTimeout);
  TextureDefault = j.value("TextureDefault", TextureDefault);
  TexturePressed = j.value("TexturePressed", TexturePressed);
}

}  // namespace Game::Character::Input::Mobile
