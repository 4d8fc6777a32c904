/*
 * Maps a finger's offset from the stick's base to virtual axes. A press either recentres the stick
 * under the finger or, with StaticPosition, counts as a first drag. Each drag moves the thumb and
 * stores the clamped offset, which UpdateVirtualAxes scales to [-1, 1], shapes through the
 * response curve and writes. Release, end of drag, lost focus and disabling all end in
 * ResetJoyStick, which puts the widgets back and writes zeros.
 */
#include "controls_camera/Joystick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls_camera/WidgetAxes.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vec3.h"

void Joystick::describe(vg::TypeBuilder<Joystick>& b) {
  b.field("DebugLog", &Joystick::DebugLog)
      .field("MovementRange", &Joystick::MovementRange)
      .field("Thumb", &Joystick::Thumb)
      .field("Base", &Joystick::Base)
      .field("StaticPosition", &Joystick::StaticPosition)
      .field("InputModefaer", &Joystick::InputModefaer)
      .field("axesToUse", &Joystick::axesToUse)
      .field("horizontalAxisName", &Joystick::horizontalAxisName)
      .field("verticalAxisName", &Joystick::verticalAxisName);
  b.method("ResetJoyStick", &Joystick::ResetJoyStick);
}
VG_REGISTER(Joystick, "Joystick")

float Joystick::EvaluateCurve(const std::vector<vg::Vec2>& curve, float x) {
  // An empty curve is the identity, and beyond the end points their y values hold. With points (0,
  // 0), (0.5, 0.2), (1, 1), an x of 0.75 lies halfway along the second segment and gives 0.2 + 0.8
  // * 0.5 = 0.6.
  if (curve.empty()) return x;
  if (x <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    const vg::Vec2 a = curve[i - 1], b = curve[i];
    // The b.x > a.x test keeps the divisor positive; for points out of order the later one's y is
    // taken.
    if (x <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
  }
  return curve.back().y;
}

void Joystick::TakeRest() {
  thumbStart_.Take(Thumb.get());
  baseStart_.Take(Base.get());
}

void Joystick::start() {
  TakeRest();
}

void Joystick::onEnable() {
  axes_ = axesToUse;  // kept until disabled: the axes registered are the ones let go
  RegisterWidgetAxes(axes_, horizontalAxisName, verticalAxisName);
  registered_ = true;
  thumbStart_.Restore(Thumb.get());
  baseStart_.Restore(Base.get());
}

void Joystick::onDisable() {
  // The zeros go out while registered_ is still true; after that UpdateVirtualAxes would drop
  // them.
  ResetJoyStick();
  if (!registered_) return;
  UnregisterWidgetAxes(axes_, horizontalAxisName, verticalAxisName);
  registered_ = false;
}

void Joystick::onApplicationFocus(bool focused) {
  if (!focused) ResetJoyStick();
}

void Joystick::ResetJoyStick() {
  thumbStart_.Restore(Thumb.get());
  baseStart_.Restore(Base.get());
  value_ = {};
  UpdateVirtualAxes({});
}

void Joystick::onPointerDown(vg::PointerEventData& e) {
  TakeRest();
  // With a fixed base the press itself already has an offset, so it is handled as a drag. A
  // recentred stick starts at offset zero and writes nothing until the finger moves.
  if (StaticPosition) {
    onDrag(e);
    return;
  }
  TouchWidgetPose::SetScreen(Base.get(), e.position);
  TouchWidgetPose::SetScreen(Thumb.get(), e.position);
}

void Joystick::onDrag(vg::PointerEventData& e) {
  const vg::Vec2 base = TouchWidgetPose::Screen(Base.get());
  vg::Vec2 thumb = TouchWidgetPose::Screen(Thumb.get());
  if (UsesHorizontal(axes_)) thumb.x = e.position.x;
  if (UsesVertical(axes_)) thumb.y = e.position.y;
  const vg::Vec2 offset = thumb - base;
  const float range = std::max(0.0f, static_cast<float>(MovementRange));  // a negative one is none
  // The thumb is held inside a circle, but the value is clamped per axis. With range 100, an
  // offset of (120, 90) draws the thumb at (80, 60) from the base and stores (100, 90).
  TouchWidgetPose::SetScreen(Thumb.get(), base + vg::clampMagnitude(offset, range));
  value_ = {std::clamp(offset.x, -range, range), std::clamp(offset.y, -range, range)};
  UpdateVirtualAxes(value_);
}

void Joystick::onPointerUp(vg::PointerEventData&) {
  ResetJoyStick();
}
void Joystick::onEndDrag(vg::PointerEventData&) {
  ResetJoyStick();
}

void Joystick::UpdateVirtualAxes(vg::Vec2 value) {
  const float range = static_cast<float>(MovementRange);
  // A range of zero or less gives a centred stick instead of a division by zero.
  vg::Vec2 v = range > 0.0f ? value / range : vg::Vec2{};
  // The curve covers magnitudes only, so the sign is taken off and put back. A centred axis stays
  // at 0 even if the curve starts above 0.
  auto shape = [this](float s) {
    const float m = EvaluateCurve(InputModefaer, std::fabs(s));
    return s > 0.0f ? m : s < 0.0f ? -m : 0.0f;
  };
  const vg::Vec2 out{shape(v.x), shape(v.y)};
  if (DebugLog && GameManager::ShowDebugs) {
    char line[96];
    std::snprintf(line, sizeof line, "%.3f %.3f -> %.3f %.3f", v.x, v.y, out.x, out.y);
    vg::log::info(line, &object());
  }
  if (!registered_) return;
  SetWidgetAxes(axes_, horizontalAxisName, verticalAxisName, out);
}
