/*
 * Edits a UI rectangle's anchors, offsets and size, and answers questions about where it lies on
 * screen. The setters change only the layout inputs; rect_ and toScreen_, which the screen queries
 * read, are results of the last layout and do not follow until the next one.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"

namespace vg {

void RectTransform::describe(TypeBuilder<RectTransform>& b) {
  b.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("pivot", &RectTransform::pivot);
}
VG_REGISTER(RectTransform, "RectTransform")

void RectTransform::setOffsetMin(Vec2 v) {
  // Moves the lower-left edges while the upper-right ones stay. With a centred pivot, a shift of
  // 10 takes 10 off the size and moves the pivot by 5, so offsetMax() is unchanged.
  const Vec2 shift = v - offsetMin();
  sizeDelta -= shift;
  anchoredPosition += scale(shift, Vec2::one() - pivot);
}

void RectTransform::setOffsetMax(Vec2 v) {
  const Vec2 shift = v - offsetMax();
  sizeDelta += shift;
  anchoredPosition += scale(shift, pivot);
}

void RectTransform::stretchToParent(float inset) {
  anchorMin = Vec2::zero();
  anchorMax = Vec2::one();
  anchoredPosition = Vec2::zero();
  // The anchors already span the parent, so sizeDelta only removes the inset on both sides: inset
  // 10 in a parent 200 wide leaves 180.
  sizeDelta = {-2.0f * inset, -2.0f * inset};
}

void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
  // Parent size from the last layout; the anchors' span is parent * (max - min).
  float parentSize = 0.0f;
  if (Transform* p = transform().parent())
    if (auto* prt = p->object().getComponent<RectTransform>())
      parentSize = axis == 0 ? prt->rect().width : prt->rect().height;
  // For a width of 300 in a parent 400 wide with anchors at 0.25 and 0.75, the span is 200 and
  // sizeDelta becomes 100. Without a parent RectTransform the span counts as 0.
  sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::screenCorners(Vec2 out[4]) const {
  out[0] = toScreen_.apply({rect_.xMin(), rect_.yMin()});
  out[1] = toScreen_.apply({rect_.xMin(), rect_.yMax()});
  out[2] = toScreen_.apply({rect_.xMax(), rect_.yMax()});
  out[3] = toScreen_.apply({rect_.xMax(), rect_.yMin()});
}

Rect RectTransform::screenRect() const {
  Vec2 c[4];
  screenCorners(c);
  // A rotated element's corners can lie in any order, so all four are compared.
  Vec2 lo = c[0], hi = c[0];
  for (int i = 1; i < 4; ++i) {
    lo = min(lo, c[i]);
    hi = max(hi, c[i]);
  }
  return Rect::minMax(lo.x, lo.y, hi.x, hi.y);
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // The walk goes on past the first match, so the topmost canvas wins over nested ones.
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->object().getComponent<Canvas>()) found = c;
  return found;
}

}  // namespace vg
