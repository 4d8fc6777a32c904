/*
 * Keeps a value within a range and shows it through the anchors of a fill and a handle. Pointer
 * input becomes a 0..1 fraction of the track in setFromPointer, then a value in
 * setNormalizedValue, and reaches set(), which clamps, stores, redraws and, if asked, notifies.
 * The direction is applied both when drawing and when reading the pointer, so the two must agree.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

VG_ENUM(vg::SliderDirection, {"LeftToRight", vg::SliderDirection::LeftToRight},
        {"RightToLeft", vg::SliderDirection::RightToLeft},
        {"BottomToTop", vg::SliderDirection::BottomToTop},
        {"TopToBottom", vg::SliderDirection::TopToBottom})

namespace vg {

void Slider::describe(TypeBuilder<Slider>& b) {
  b.inherit<Selectable>();
  b.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value_)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged);
  b.method("SetValue", &Slider::setValue);
}
VG_REGISTER(Slider, "Slider")

float Slider::clampValue(float v) const {
  // minValue may be larger than maxValue; std::clamp needs its bounds in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
  v = clampValue(v);
  // An unchanged value raises no event, but the visuals are still refreshed because the range or
  // direction may have changed.
  if (v == value_) {
    updateVisuals();
    return;
  }
  // Stored before the event, so a handler that reads value() sees the new one, and one that sets
  // the same value again does not notify in a loop.
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.invoke(MethodArg(v));
}

void Slider::setValue(float v) {
  set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
  set(v, false);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed range works: from 10 to 0, value 4 gives -6 /
  // -10 = 0.6.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
  setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::onEnable() {
  Selectable::onEnable();
  // The reflected value may lie outside the range; it is corrected here without calling
  // onValueChanged.
  value_ = clampValue(value_);
  updateVisuals();
}

void Slider::updateVisuals() {
  const float n = normalizedValue();
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reverse =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* f = fillRect.get()) {
    Vec2 lo = f->anchorMin, hi = f->anchorMax;
    // Only the slider's axis is changed. At n = 0.25 a reversed fill spans 0.75 to 1, a normal one
    // 0 to 0.25.
    if (reverse) {
      lo[axis] = 1.0f - n;
      hi[axis] = 1.0f;
    } else {
      lo[axis] = 0.0f;
      hi[axis] = n;
    }
    f->anchorMin = lo;
    f->anchorMax = hi;
  }
  if (RectTransform* h = handleRect.get()) {
    Vec2 lo = h->anchorMin, hi = h->anchorMax;
    // Equal anchors make the handle a point on this axis, so its sizeDelta stays its size.
    lo[axis] = hi[axis] = reverse ? 1.0f - n : n;
    h->anchorMin = lo;
    h->anchorMax = hi;
  }
}

void Slider::setFromPointer(Vec2 screen) {
  // The track is the handle's (or fill's) parent rect, else the slider's own.
  RectTransform* track = nullptr;
  // The handle comes first; the fill's parent is used only if the handle yields no track.
  for (RectTransform* r : {handleRect.get(), fillRect.get()})
    if (!track && r && r->transform().parent())
      track = r->transform().parent()->object().getComponent<RectTransform>();
  if (!track) track = object().getComponent<RectTransform>();
  if (!track) return;
  const Rect area = track->rect();
  const Vec2 local = track->screenToLocal(screen);
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  // Fraction along the track: with area.x = -100, width 200 and local.x = 50 it is 0.75, or 0.25
  // once reversed. A track without size gives 0 before any reversal.
  float n = vertical ? (area.height > 0 ? (local.y - area.y) / area.height : 0.0f)
                     : (area.width > 0 ? (local.x - area.x) / area.width : 0.0f);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
    n = 1.0f - n;
  setNormalizedValue(n);
}

void Slider::onPointerDown(PointerEventData& e) {
  // The base records the press and its look; the value then jumps to the pointer without waiting
  // for a drag.
  Selectable::onPointerDown(e);
  if (e.button != PointerButton::Left || !isInteractable()) return;
  setFromPointer(e.position);
}

void Slider::onInitializePotentialDrag(PointerEventData& e) {
  // Without the threshold, even a small movement after the press can drag the value.
  e.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isInteractable()) return;
  setFromPointer(e.position);
}

}  // namespace vg
