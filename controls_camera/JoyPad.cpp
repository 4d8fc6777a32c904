/*
 * Turns one finger into axis values, either as a stick, from the thumb's offset to a base that it
 * drags along, or as a swipe pad, from the finger's movement; with both on, the stick fills in
 * when the swipe is zero. The pointer handlers record the finger, and update does the work once
 * per frame: it places both widgets and writes the axes. The axes are registered in onEnable and
 * let go in onDisable, and writes outside that span are dropped. Release, lost focus and disabling
 * all pass through ResetJoyPad.
 */
#include "controls_camera/JoyPad.h"

#include <algorithm>
#include <cmath>

#include "controls_camera/WidgetAxes.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Platform.h"

void JoyPad::describe(vg::TypeBuilder<JoyPad>& b) {
  b.field("MovementRange", &JoyPad::MovementRange)
      .field("Thumb", &JoyPad::Thumb)
      .field("Base", &JoyPad::Base)
      .field("AxesToUse", &JoyPad::AxesToUse)
      .field("HorizontalAxisName", &JoyPad::HorizontalAxisName)
      .field("VerticalAxisName", &JoyPad::VerticalAxisName)
      .field("PadControlStyle", &JoyPad::PadControlStyle)
      .field("UseJoy", &JoyPad::UseJoy)
      .field("JoySensitivity", &JoyPad::JoySensitivity)
      .field("JoySensitivityLimit", &JoyPad::JoySensitivityLimit)
      .field("Multipler", &JoyPad::Multipler)
      .field("UsePad", &JoyPad::UsePad);
  b.method("ResetJoyPad", &JoyPad::ResetJoyPad)
      .method("ResetJoypadPosition", &JoyPad::ResetJoypadPosition);
}
VG_REGISTER(JoyPad, "JoyPad")

namespace {
vg::Vec3 to3(vg::Vec2 v) {
  return {v.x, v.y, 0.0f};
}
vg::Vec2 direction(vg::Vec3 v) {
  return vg::toVec2(v).normalized();
}
}  // namespace

// Cuts range * limit off around zero and stretches the rest, so full travel still gives range.
// With range 100 and limit 0.2, an offset of 60 gives 40 / 0.8 = 50, 100 gives 100 and -15 gives
// 0. The first test also keeps 1 - limit from being zero.
float JoyPad::DeadZone(float s, float range, float limit) {
  if (limit >= 1.0f || limit < 0.0f || range <= 0.0f) return 0.0f;
  const float m = std::clamp(std::fabs(s) - range * limit, 0.0f, (1.0f - limit) * range);
  return (s < 0.0f ? -m : m) / (1.0f - limit);
}

vg::Vec2 JoyPad::StickValue(vg::Vec2 offset) const {
  const float range = static_cast<float>(MovementRange);
  if (range <= 0.0f) return {};
  // Each component is shaped alone, so a diagonal can reach full value on both axes. DeadZone caps
  // at range, so the result stays within JoySensitivity either way.
  return vg::Vec2{DeadZone(offset.x, range, JoySensitivityLimit),
                  DeadZone(offset.y, range, JoySensitivityLimit)} /
         range * JoySensitivity;
}

void JoyPad::start() {
  thumbStart_.Take(Thumb.get());
  baseStart_.Take(Base.get());
}

void JoyPad::onEnable() {
  // Read once per enable; the Look style divides by this figure until the pad is enabled again.
  maxScreenSide = MaxScreenSide();
  RegisterWidgetAxes(AxesToUse, HorizontalAxisName, VerticalAxisName);
  registered_ = true;
}

void JoyPad::onDisable() {
  // Has to run before registered_ is cleared, or SetAxes would drop the zeros and the axes would
  // keep their last value.
  ResetJoyPad();
  if (!registered_) return;
  UnregisterWidgetAxes(AxesToUse, HorizontalAxisName, VerticalAxisName);
  registered_ = false;
}

void JoyPad::onApplicationFocus(bool focused) {
  if (!focused) ResetJoyPad();
}

void JoyPad::ResetJoypadPosition() {
  thumbStart_.Restore(Thumb.get());
  baseStart_.Restore(Base.get());
}

void JoyPad::ResetJoyPad() {
  ResetJoypadPosition();
  dragging = false;
  pointerDelta = {};
  SetAxes({});
}

void JoyPad::onPointerDown(vg::PointerEventData& e) {
  // Taken ahead of the moves below, because ResetJoypadPosition restores from these poses.
  thumbStart_.Take(Thumb.get());
  baseStart_.Take(Base.get());
  // The copy also names the finger: drags and releases with another pointerId are ignored.
  pointerData = e;
  dragging = true;
  TouchWidgetPose::SetScreen(Base.get(), e.position);
  TouchWidgetPose::SetScreen(Thumb.get(), e.position);
  if (PadControlStyle != ControlStyle::Absolute)
    onDownPosition = previousTouchPos = to3(e.position);
}

void JoyPad::onDrag(vg::PointerEventData& e) {
  if (dragging && e.pointerId == pointerData.pointerId) pointerData.position = e.position;
}

void JoyPad::onPointerUp(vg::PointerEventData& e) {
  if (e.pointerId == pointerData.pointerId) ResetJoyPad();
}

// Runs on each frame of a press, moving or not, so a resting finger gives a zero swipe instead of
// repeating the last one.
void JoyPad::update() {
  if (!dragging || !(UseJoy || UsePad)) return;
  const vg::Vec2 p = pointerData.position;
  const float range = static_cast<float>(MovementRange);

  vg::Vec2 thumb = TouchWidgetPose::Screen(Thumb.get());
  if (UsesHorizontal(AxesToUse)) thumb.x = p.x;
  if (UsesVertical(AxesToUse)) thumb.y = p.y;
  TouchWidgetPose::SetScreen(Thumb.get(), thumb);
  // Measured before the base is moved. With range 100, a thumb 150 pixels right of the base gives
  // an offset of 150, which StickValue caps at full travel, while the base is pulled up to 100
  // pixels behind.
  const vg::Vec2 offset = thumb - TouchWidgetPose::Screen(Base.get());
  // The base trails the thumb and never leaves the screen.
  vg::Vec2 base = thumb - vg::clampMagnitude(offset, range);
  const vg::Platform& pf = vg::platform();
  const float w = static_cast<float>(pf.screenWidth()), h = static_cast<float>(pf.screenHeight());
  // On a screen 150 pixels wide with range 100 the bounds would be 100 and 50, and std::clamp
  // needs the low one first.
  if (w > 2.0f * range) base.x = std::clamp(base.x, range, w - range);
  if (h > 2.0f * range) base.y = std::clamp(base.y, range, h - range);
  TouchWidgetPose::SetScreen(Base.get(), base);

  const vg::Vec2 stick = StickValue(offset);
  vg::Vec2 v = stick;
  if (UsePad) {
    const vg::Vec3 p3 = to3(p);
    switch (PadControlStyle) {
      case ControlStyle::Look:
        // Look keeps the distance moved and Swipe only its direction: a 10 pixel move with
        // maxScreenSide 1000 gives 0.01 here and 1 under Swipe.
        v = vg::toVec2(p3 - previousTouchPos) / maxScreenSide;
        onDownPosition = previousTouchPos;
        break;
      case ControlStyle::Swipe:
        v = direction(p3 - previousTouchPos);
        onDownPosition = previousTouchPos;
        break;
      default:
        v = direction(p3 - onDownPosition);
        break;
    }
    pointerDelta = to3(v);
    // Stored after the switch, which still needs the previous frame's position.
    previousTouchPos = p3;
    // A resting finger on the pad still aims by how far it holds the stick.
    if (UseJoy && v == vg::Vec2{}) v = stick;
  }
  SetAxes(v * Multipler);
}

void JoyPad::SetAxes(vg::Vec2 v) {
  // LookControlsSwitcher resets a pad it has just disabled, so a write can arrive with the axes
  // already let go.
  if (!registered_) return;
  SetWidgetAxes(AxesToUse, HorizontalAxisName, VerticalAxisName, v);
}
