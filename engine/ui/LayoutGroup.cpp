/*
 * Holds what the layout groups share: reflected padding and alignment, and the helpers that read a
 * child's size and write its rect. Enabling or disabling a group marks its object dirty in the
 * UiSystem.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchorNames.h"
#include "engine/ui/UiSystem.h"

namespace vg {

void LayoutGroup::describe(TypeBuilder<LayoutGroup>& b) {
  b.field("paddingLeft", &LayoutGroup::paddingLeft)
      .field("paddingRight", &LayoutGroup::paddingRight)
      .field("paddingTop", &LayoutGroup::paddingTop)
      .field("paddingBottom", &LayoutGroup::paddingBottom)
      .field("childAlignment", &LayoutGroup::childAlignment);
}
VG_REGISTER(LayoutGroup, "LayoutGroup")

void LayoutGroup::onEnable() {
  UiSystem::markDirty(object());
}
void LayoutGroup::onDisable() {
  UiSystem::markDirty(object());
}

Vec2 LayoutGroup::currentSize(const RectTransform& child) {
  Vec2 s = child.rect().size();
  // Decided per axis: with equal anchors, or before a first layout, sizeDelta is the size itself,
  // while rect() only holds the last layout's result.
  for (int axis = 0; axis < 2; ++axis)
    if (child.anchorMin[axis] == child.anchorMax[axis] || !child.laidOut())
      s[axis] = child.sizeDelta[axis];
  return s;
}

void LayoutGroup::place(RectTransform& child, float x, float y, float w, float h) {
  child.anchorMin = child.anchorMax = {0.0f, 1.0f};
  child.sizeDelta = {w, h};
  // Converts the top-left corner to the pivot's position, with y flipped to point up: x 10, y 20,
  // size 100 x 50 and a centred pivot give (60, -45).
  child.anchoredPosition = {x + w * child.pivot.x, -(y + h * (1.0f - child.pivot.y))};
}

Vec2 LayoutGroup::alignmentFactors() const {
  // Needs TextAnchor's values to run in rows of three: value 5 gives x = 1 and y = 0.5.
  const int a = static_cast<int>(childAlignment);
  return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

}  // namespace vg
