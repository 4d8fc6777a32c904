#include "controls_camera/TouchPad.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

void TouchPad::describe(vg::TypeBuilder<TouchPad>& b) {
  b.field("AxesToUse", &TouchPad::AxesToUse)
      .field("Sensitivity", &TouchPad::Sensitivity)
      .field("ControlType", &TouchPad::ControlType)
      .field("HorizontalAxisName", &TouchPad::HorizontalAxisName)
      .field("VerticalAxisName", &TouchPad::VerticalAxisName);
}
VG_REGISTER(TouchPad, "TouchPad")

void TouchPad::onEnable() {
  const vg::Platform& p = vg::platform();
  maxScreenSide = static_cast<float>(std::max({p.screenWidth(), p.screenHeight(), 1}));
  vg::VirtualInput& vi = vg::Input::current().virtualInput();
  if (AxesToUse != AxisOption::OnlyVertical) vi.registerAxis(HorizontalAxisName);
  if (AxesToUse != AxisOption::OnlyHorizontal) vi.registerAxis(VerticalAxisName);
  registered_ = true;
}

void TouchPad::onDisable() {
  Release();
  vg::VirtualInput& vi = vg::Input::current().virtualInput();
  if (AxesToUse != AxisOption::OnlyVertical) vi.unregisterAxis(HorizontalAxisName);
  if (AxesToUse != AxisOption::OnlyHorizontal) vi.unregisterAxis(VerticalAxisName);
  registered_ = false;
}

void TouchPad::onApplicationFocus(bool focused) {
  if (!focused) Release();
}

void TouchPad::Release() {
  dragging = false;
  lastInput = {};
  SetAxes({});
}

void TouchPad::onPointerDown(vg::PointerEventData& e) {
  dragging = true;
  pointerData = e;
  onDownPosition = previousTouchPos = {e.position.x, e.position.y, 0.0f};
}

void TouchPad::onDrag(vg::PointerEventData& e) {
  if (dragging && e.pointerId == pointerData.pointerId) pointerData.position = e.position;
}

void TouchPad::onPointerUp(vg::PointerEventData& e) {
  if (e.pointerId == pointerData.pointerId) Release();
}

void TouchPad::update() {
  if (!dragging) return;
  const vg::Vec3 p{pointerData.position.x, pointerData.position.y, 0.0f};
  switch (ControlType) {
    case ControlStyle::Look:
      pointerDelta = (p - previousTouchPos) / maxScreenSide;
      break;
    case ControlStyle::Swipe:
      pointerDelta = (p - previousTouchPos).normalized();
      break;
    default:
      pointerDelta = (p - onDownPosition).normalized();
      break;
  }
  previousTouchPos = p;
  lastInput = vg::toVec2(pointerDelta) * Sensitivity;
  SetAxes(lastInput);
}

void TouchPad::SetAxes(vg::Vec2 v) {
  if (!registered_) return;
  vg::VirtualInput& vi = vg::Input::current().virtualInput();
  if (AxesToUse != AxisOption::OnlyVertical) vi.setAxis(HorizontalAxisName, v.x);
  if (AxesToUse != AxisOption::OnlyHorizontal) vi.setAxis(VerticalAxisName, v.y);
}
