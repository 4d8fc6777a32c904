/*
 * Turns one finger's motion into virtual axis values. A press stores the pointer, drag events only
 * move its stored position, and update computes the value once a frame from that position. Pointer
 * up, loss of focus and disabling all end in Release, which zeroes the axes.
 */
#include "controls_camera/TouchPad.h"

#include "controls_camera/WidgetAxes.h"
#include "engine/core/Reflect.h"

void TouchPad::describe(vg::TypeBuilder<TouchPad>& b) {
  b.field("AxesToUse", &TouchPad::AxesToUse)
      .field("Sensitivity", &TouchPad::Sensitivity)
      .field("ControlType", &TouchPad::ControlType)
      .field("HorizontalAxisName", &TouchPad::HorizontalAxisName)
      .field("VerticalAxisName", &TouchPad::VerticalAxisName);
}
VG_REGISTER(TouchPad, "TouchPad")

void TouchPad::onEnable() {
  maxScreenSide = MaxScreenSide();
  RegisterWidgetAxes(AxesToUse, HorizontalAxisName, VerticalAxisName);
  registered_ = true;
}

void TouchPad::onDisable() {
  // Must come before registered_ is cleared: SetAxes writes nothing after that, so the zero would
  // not reach the axes.
  Release();
  UnregisterWidgetAxes(AxesToUse, HorizontalAxisName, VerticalAxisName);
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
  // Drags from other fingers are ignored.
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
      // With maxScreenSide 2000, a move of 20 pixels in a frame gives 0.01 before Sensitivity; a
      // resting finger gives zero.
      pointerDelta = (p - previousTouchPos) / maxScreenSide;
      break;
    case ControlStyle::Swipe:
      pointerDelta = (p - previousTouchPos).normalized();
      break;
    default:
      pointerDelta = (p - onDownPosition).normalized();
      break;
  }
  // Updated after the switch, so the next delta covers only new motion.
  previousTouchPos = p;
  lastInput = vg::toVec2(pointerDelta) * Sensitivity;
  SetAxes(lastInput);
}

void TouchPad::SetAxes(vg::Vec2 v) {
  if (!registered_) return;
  SetWidgetAxes(AxesToUse, HorizontalAxisName, VerticalAxisName, v);
}
