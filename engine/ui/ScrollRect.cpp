/*
 * Scrolls a content rect inside a view by changing its anchoredPosition. A drag records its start
 * in onBeginDrag, onDrag places the content from that start and clampContent pulls it back to the
 * view's edges. The normalized position maps the same travel to 0..1 per axis. Measurements are
 * made in the view's local units, after ensureLayout has brought the rects up to date.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace vg {

void ScrollRect::describe(TypeBuilder<ScrollRect>& b) {
  b.field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical);
}
VG_REGISTER(ScrollRect, "ScrollRect")

RectTransform* ScrollRect::view() {
  if (RectTransform* v = viewport.get()) return v;
  return object().getComponent<RectTransform>();
}

Rect ScrollRect::contentBounds(RectTransform& v, RectTransform& c) {
  Vec2 corners[4];
  // Goes through screen space because content and view have different local spaces; taking the min
  // and max of all four corners also covers rotated or flipped content.
  c.screenCorners(corners);
  Vec2 lo = v.screenToLocal(corners[0]), hi = lo;
  for (int i = 1; i < 4; ++i) {
    const Vec2 p = v.screenToLocal(corners[i]);
    lo = min(lo, p);
    hi = max(hi, p);
  }
  return Rect::minMax(lo.x, lo.y, hi.x, hi.y);
}

void ScrollRect::clampContent() {
  RectTransform* v = view();
  RectTransform* c = content.get();
  if (!v || !c) return;
  // Rects and corners come from the last layout, so it must be current before they are measured.
  UiSystem::current().ensureLayout();
  const Rect view = v->rect();
  const Rect b = contentBounds(*v, *c);
  Vec2 shift;
  for (int axis = 0; axis < 2; ++axis) {
    const float vMin = axis == 0 ? view.xMin() : view.yMin(),
                vMax = axis == 0 ? view.xMax() : view.yMax();
    const float cMin = axis == 0 ? b.xMin() : b.yMin(), cMax = axis == 0 ? b.xMax() : b.yMax();
    if (cMax - cMin <= vMax - vMin) {
      // Smaller than the view: pinned to the left or top edge.
      shift[axis] = axis == 0 ? vMin - cMin : vMax - cMax;
    } else if (cMin > vMin) {
      // A gap has opened at the low edge: content starting at 20 in a view starting at 0 is
      // shifted by -20. The next branch does the same for the high edge.
      shift[axis] = vMin - cMin;
    } else if (cMax < vMax) {
      shift[axis] = vMax - cMax;
    }
  }
  // View units to the content's parent units (the same unless scaled).
  c->anchoredPosition += shift;
}

Vec2 ScrollRect::normalizedPosition() {
  RectTransform* v = view();
  RectTransform* c = content.get();
  if (!v || !c) return Vec2::zero();
  UiSystem::current().ensureLayout();
  const Rect view = v->rect();
  const Rect b = contentBounds(*v, *c);
  Vec2 n;
  for (int axis = 0; axis < 2; ++axis) {
    const float range = (axis == 0 ? b.width - view.width : b.height - view.height);
    const float offset = axis == 0 ? view.xMin() - b.xMin() : view.yMin() - b.yMin();
    // Content that fits the view has no travel and reports 0, which also avoids dividing by zero.
    n[axis] = range > 0 ? std::clamp(offset / range, 0.0f, 1.0f) : 0.0f;
  }
  return n;
}

void ScrollRect::setNormalizedPosition(Vec2 n) {
  RectTransform* v = view();
  RectTransform* c = content.get();
  if (!v || !c) return;
  UiSystem::current().ensureLayout();
  const Rect view = v->rect();
  const Rect b = contentBounds(*v, *c);
  for (int axis = 0; axis < 2; ++axis) {
    const float range = axis == 0 ? b.width - view.width : b.height - view.height;
    if (range <= 0) continue;
    // Where the content's low edge should be: with the view's edge at 0, a travel of 300 and n =
    // 0.5, that is -150. The position then moves by the difference from the current edge.
    const float want =
        (axis == 0 ? view.xMin() : view.yMin()) - std::clamp(n[axis], 0.0f, 1.0f) * range;
    c->anchoredPosition[axis] += want - (axis == 0 ? b.xMin() : b.yMin());
  }
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::onBeginDrag(PointerEventData& e) {
  RectTransform* v = view();
  RectTransform* c = content.get();
  if (!v || !c || e.button != PointerButton::Left) return;
  // The start is taken in the view's space rather than the content's, which moves during the drag.
  dragStartLocal_ = v->screenToLocal(e.position);
  contentStart_ = c->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& e) {
  RectTransform* v = view();
  RectTransform* c = content.get();
  if (!dragging_ || !v || !c) return;
  const Vec2 delta = v->screenToLocal(e.position) - dragStartLocal_;
  // Works from the drag's start, not the previous event, so clamping does not add up: a pointer
  // that overshoots the end by 30 must come back 30 before the content moves again.
  Vec2 pos = contentStart_;
  if (horizontal) pos.x += delta.x;
  if (vertical) pos.y += delta.y;
  c->anchoredPosition = pos;
  clampContent();
}

void ScrollRect::onEndDrag(PointerEventData&) {
  dragging_ = false;
}

}  // namespace vg
