#pragma once
// Base of the components that place their children (vertical, horizontal,
// grid). The canvas layout calls arrange after the group's own rect is known
// and before the children are laid out; arranged children are anchored to
// the group's top left.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/TextAnchor.h"

namespace vg {

class RectTransform;

class LayoutGroup : public Component {
  VG_TYPE(LayoutGroup)
 public:
  int paddingLeft = 0;
  int paddingRight = 0;
  int paddingTop = 0;
  int paddingBottom = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void onEnable() override;
  void onDisable() override;
  virtual void arrange(RectTransform& self, const std::vector<RectTransform*>& children) {}

 protected:
  // Size a child has now (its rect, or its size delta for point anchors).
  static Vec2 currentSize(const RectTransform& child);
  // Places a child's rect with its top-left corner at (x, y) below the group's
  // top-left corner (y grows downward), sized w x h.
  static void place(RectTransform& child, float x, float y, float w, float h);
  // 0, 0.5 or 1 along x and y for the alignment (y: 0 = top).
  Vec2 alignmentFactors() const;
};

}  // namespace vg
