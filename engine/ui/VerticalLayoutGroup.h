#pragma once
// Stacks the children top to bottom (HorizontalLayoutGroup: left to right).
#include "engine/ui/LayoutGroup.h"

namespace vg {

class VerticalLayoutGroup : public LayoutGroup {
  VG_TYPE(VerticalLayoutGroup)
 public:
  float spacing = 0.0f;
  bool childControlWidth = false;   // set the children's widths (else keep theirs)
  bool childControlHeight = false;  // heights from the content's preferred size
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = false;  // controlled heights share the spare space

  void arrange(RectTransform& self, const std::vector<RectTransform*>& children) override;

 protected:
  // Shared with the horizontal group: axis is the stacking direction (0 x, 1 y).
  void arrangeAlong(int axis, RectTransform& self, const std::vector<RectTransform*>& children);
};

}  // namespace vg
