/*
 * Places children one after another along an axis, 1 for vertical and 0 for horizontal, so one
 * routine serves both directions. arrangeAlong first settles every child's size and the total
 * length, then shares out spare space, and only then places the children, since the start position
 * depends on the final total.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace vg {

void VerticalLayoutGroup::describe(TypeBuilder<VerticalLayoutGroup>& b) {
  b.inherit<LayoutGroup>();
  b.field("spacing", &VerticalLayoutGroup::spacing)
      .field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
      .field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
      .field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
      .field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
}
VG_REGISTER(VerticalLayoutGroup, "VerticalLayoutGroup")

void VerticalLayoutGroup::arrange(RectTransform& self,
                                  const std::vector<RectTransform*>& children) {
  arrangeAlong(1, self, children);
}

void VerticalLayoutGroup::arrangeAlong(int axis, RectTransform& self,
                                       const std::vector<RectTransform*>& children) {
  // Also guards the size() - 1 below, which would wrap around for an empty list.
  if (children.empty()) return;
  const int cross = 1 - axis;
  const Rect r = self.rect();
  const Vec2 inner{r.width - static_cast<float>(paddingLeft + paddingRight),
                   r.height - static_cast<float>(paddingTop + paddingBottom)};
  const bool controlMain = axis == 1 ? childControlHeight : childControlWidth;
  const bool controlCross = axis == 1 ? childControlWidth : childControlHeight;
  const bool expandMain = axis == 1 ? childForceExpandHeight : childForceExpandWidth;
  const bool expandCross = axis == 1 ? childForceExpandWidth : childForceExpandHeight;

  std::vector<Vec2> sizes;
  float total = spacing * static_cast<float>(children.size() - 1);
  for (RectTransform* c : children) {
    Vec2 s = currentSize(*c);
    if (controlMain)
      if (auto* g = c->getComponent<Graphic>()) {
        const float p = axis == 1 ? g->preferredHeight() : g->preferredWidth();
        // A negative preferred size means no preference, so the child keeps its current one.
        if (p >= 0) s[axis] = p;
      }
    if (controlCross) s[cross] = expandCross ? inner[cross] : std::min(s[cross], inner[cross]);
    sizes.push_back(s);
    total += s[axis];
  }
  // Expansion needs controlled sizes. Two children of 40 with spacing 20 total 100; in an inner
  // length of 200 each gains 50, and the total becomes 200.
  if (controlMain && expandMain && total < inner[axis]) {
    const float extra = (inner[axis] - total) / static_cast<float>(children.size());
    for (Vec2& s : sizes) s[axis] += extra;
    total = inner[axis];
  }
  // The factors say what share of the spare space goes before the content: 100 spare at 0.5 starts
  // it 50 past the padding. Overflowing children make the spare negative, which shifts the start
  // back.
  const Vec2 align = alignmentFactors();
  // Main-axis start from the alignment; positions measured from the top left, y down.
  float pos = (axis == 1 ? static_cast<float>(paddingTop) : static_cast<float>(paddingLeft)) +
              (inner[axis] - total) * (axis == 1 ? align.y : align.x);
  for (size_t i = 0; i < children.size(); ++i) {
    const Vec2 s = sizes[i];
    // Each child is aligned across the stack by its own size, so children of different widths can
    // start at different places.
    const float crossStart =
        (cross == 0 ? static_cast<float>(paddingLeft) : static_cast<float>(paddingTop)) +
        (inner[cross] - s[cross]) * (cross == 0 ? align.x : align.y);
    if (axis == 1)
      place(*children[i], crossStart, pos, s.x, s.y);
    else
      place(*children[i], pos, crossStart, s.x, s.y);
    pos += s[axis] + spacing;
  }
}

}  // namespace vg
